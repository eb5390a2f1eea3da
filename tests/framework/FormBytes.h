// Builders of "TPF0" form streams byte by byte, for the reader's tests of single values and of
// damaged data.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace form_bytes {

// The length is a single byte, so s may have at most 255 characters; 256 would be written as 0.
// "abc" gives 03 61 62 63.
inline std::string Short(std::string_view s) {
    return std::string(1, static_cast<char>(s.size())) + std::string(s);
}
// Lowest byte first: 5000 (0x1388) gives 88 13 00 00.
inline std::string U32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return s;
}
inline std::string Int8(int8_t v) {
    return std::string{'\x02', static_cast<char>(v)};
}
// Two's complement, low byte first: -2 gives FE FF after the tag.
inline std::string Int16(int16_t v) {
    return std::string{'\x03', static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline std::string Int32(int32_t v) {
    return "\x04" + U32(static_cast<uint32_t>(v));
}
inline std::string Str(std::string_view s) {
    return "\x06" + Short(s);
}
// The length takes four bytes, for texts that Str cannot hold.
inline std::string LStr(std::string_view s) {
    return "\x0C" + U32(static_cast<uint32_t>(s.size())) + std::string(s);
}
inline std::string Ident(std::string_view s) {
    return "\x07" + Short(s);
}
inline std::string False() {
    return "\x08";
}
inline std::string True() {
    return "\x09";
}
inline std::string Nil() {
    return "\x0D";
}
inline std::string Binary(std::string_view data) {
    return "\x0A" + U32(static_cast<uint32_t>(data.size())) + std::string(data);
}
// The tag and ten filler bytes, the size of an extended number.
inline std::string Extended() {
    return std::string("\x05", 1) + std::string(10, '\x11');
}
// An empty name, a single zero byte, ends the set; an empty set is 0B 00.
inline std::string Set(std::initializer_list<std::string_view> names) {
    std::string s = "\x0B";
    for (std::string_view n : names) s += Short(n);
    return s + std::string(1, '\0');
}
// Values bring their own tags, and a zero byte closes the list.
inline std::string List(std::initializer_list<std::string> values) {
    std::string s = "\x01";
    for (const std::string& v : values) s += v;
    return s + std::string(1, '\0');
}
inline std::string Prop(std::string_view name, const std::string& value) {
    return Short(name) + value;
}
// A component record: prefix (0 for none), class, name, the property entries, the child records.
inline std::string Record(std::string_view cls, std::string_view name, const std::string& props = {},
                          const std::string& children = {}, uint8_t prefix = 0) {
    std::string s;
    if (prefix) s += static_cast<char>(prefix);
    // The first zero ends the properties and the second the children, so both are needed even when
    // a record has neither.
    return s + Short(cls) + Short(name) + props + std::string(1, '\0') + children + std::string(1, '\0');
}
inline std::string Form(const std::string& root) {
    return "TPF0" + root;
}

}  // namespace form_bytes
