#pragma once

// The character level of the XML tokenizer: UTF-8 that is an XML
// character, names, references. Each answers More when the data ends before
// it can tell, so a chunk's end never reads as an error.

#include <cstddef>
#include <string_view>

namespace pelvo::xml_text {

enum class Scan { Ok, More, Bad };

// Length of the character at p when it is an XML character (1 to 4), 0 when
// the data ends inside it, -1 when it is not one (bad UTF-8, a control
// byte, a surrogate, U+FFFE or U+FFFF).
int char_length(const char* p, const char* end, char32_t* code = nullptr);

// Whether [p, end) holds XML characters only.
bool valid_chars(const char* p, const char* end);

// A qualified name from p (NCName, optionally "prefix:" before it); p moves
// past it and `colon` is the colon's offset or npos. Ok once a byte that
// cannot continue the name follows it.
Scan scan_qname(const char*& p, const char* end, std::size_t& colon);

// The reference at p ('&'): its text in UTF-8 into `out` (up to 4 bytes)
// and the byte after its ';'. Only the five predefined entities and
// character references of XML characters are known.
Scan reference(const char* p, const char* end, char* out, int& size, const char*& after);

}  // namespace pelvo::xml_text
