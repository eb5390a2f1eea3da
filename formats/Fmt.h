// A message with its first "%s" replaced by the text.
#pragma once
#include <string>

std::string Fmt(const char* fmt, const std::string& a);
