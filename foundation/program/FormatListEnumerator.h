// The enumerator of the formats a data object the program hands to a drag offers, over a list of them.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <vector>

// The list the enumerator reads, asked anew at each call: a list that changes shows the change.
using TFormatListSource = const std::vector<FORMATETC>& (*)();

// A new enumerator with one reference, at the list's start.
IEnumFORMATETC* NewFormatListEnumerator(TFormatListSource formats);
