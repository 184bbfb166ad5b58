// A save run in a process of its own, for a test to kill at any moment: makes the tag of the file
// grow by a new title. It signals the named event just before the save starts.
#include "tags/TagSave.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const ShownTag shown = ReadShownTagOfFile(argv[1]);
    TagEdit edit;
    edit.texts[0] = "A title that outgrows the room";
    HANDLE starting = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
    ::SetEvent(starting);
    return SaveTagEdit(argv[1], shown, edit).kind == SaveOutcome::Saved ? 0 : 1;
}
