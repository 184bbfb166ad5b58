#pragma once
// The framework's array names over the standard containers.
#include "winlib/String.h"
#include <windows.h>
#include <vector>

using CDWordArray = std::vector<DWORD>;
using CStringArray = std::vector<CString>;
