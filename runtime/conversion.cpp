// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace setkovid {

namespace {

constexpr std::string_view MinusSign = "\xE2\x88\x92"; // U+2212

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What may stand around a number: every white space and line break, and the
// invisible format marks (zero-width spaces, direction marks, the byte-order
// mark...) that a paste from another program brings along. Sorted ranges of
// code points, inclusive.
struct CodeRange
{
    char32_t first;
    char32_t last;
};
constexpr CodeRange BlankRanges[] = {
    {0x0009, 0x000D},   {0x0020, 0x0020},   {0x0085, 0x0085},   {0x00A0, 0x00A0},
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x1680, 0x1680},
    {0x180E, 0x180E},   {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x2064},
    {0x2066, 0x206F},   {0x3000, 0x3000},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

// One code point decoded from UTF-8; size 0 where the bytes are no valid
// sequence (then nothing there is a blank).
struct Decoded
{
    char32_t code = 0;
    std::size_t size = 0;
};

Decoded decodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t size = 0;
    char32_t code = 0;
    if (lead < 0x80)
        return {lead, 1};
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        code = lead & 0x07;
    } else {
        return {};
    }
    if (text.size() - at < size)
        return {};
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no characters.
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Least[size] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return {};
    return {code, size};
}

// Length of the blank that starts at begin, or that ends at end; 0 for none.
std::size_t blankFrom(std::string_view text, std::size_t begin)
{
    if (begin >= text.size())
        return 0;
    const Decoded d = decodeAt(text, begin);
    return d.size != 0 && isBlank(d.code) ? d.size : 0;
}

std::size_t blankUntil(std::string_view text, std::size_t end)
{
    // Back over at most three continuation bytes to the sequence's first byte.
    std::size_t begin = end;
    for (int i = 0; i < 4 && begin > 0; ++i) {
        --begin;
        if ((static_cast<unsigned char>(text[begin]) & 0xC0) != 0x80)
            break;
    }
    if (begin == end)
        return 0;
    const Decoded d = decodeAt(text, begin);
    return d.size == end - begin && isBlank(d.code) ? d.size : 0;
}

// A code point at a time, with the ends kept in locals: a pasted page of
// blanks must cost a few cycles per character, not a library call each.
void trimBlanks(std::string_view &text)
{
    std::size_t begin = 0;
    while (const std::size_t n = blankFrom(text, begin))
        begin += n;
    text.remove_prefix(begin);
    std::size_t end = text.size();
    while (const std::size_t n = blankUntil(text, end))
        end -= n;
    text.remove_suffix(text.size() - end);
}

// Takes a sign off the front; true when it was a minus.
bool consumeSign(std::string_view &text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool minus = text.front() == '-';
        text.remove_prefix(1);
        return minus;
    }
    if (text.substr(0, MinusSign.size()) == MinusSign) {
        text.remove_prefix(MinusSign.size());
        return true;
    }
    return false;
}

std::string_view consumeDigits(std::string_view &text)
{
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// Decimal exponent of the leading significant digit, saturated well inside
// long long; only used to tell overflow from underflow.
long long leadingExponent(std::string_view whole,
                          std::string_view fraction,
                          std::string_view exponentDigits,
                          bool exponentNegative)
{
    constexpr long long Limit = 1'000'000'000'000LL;
    long long exponent = 0;
    for (char c : exponentDigits) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > Limit) {
            exponent = Limit;
            break;
        }
    }
    if (exponentNegative)
        exponent = -exponent;
    const std::size_t firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) {
        // In long long: a size_t of 32 bits (the browser's) cannot hold Limit.
        const long long wholeDigits = std::min(static_cast<long long>(whole.size() - firstWhole),
                                               Limit);
        return exponent + wholeDigits - 1;
    }
    const std::size_t firstFraction = fraction.find_first_not_of('0');
    const long long leadingZeros = firstFraction == std::string_view::npos
                                       ? Limit
                                       : std::min(static_cast<long long>(firstFraction), Limit);
    return exponent - leadingZeros - 1;
}

} // namespace

bool isBlank(char32_t code)
{
    if (code < 0x80)
        return code == ' ' || (code >= 0x09 && code <= 0x0D);
    const auto after = std::upper_bound(std::begin(BlankRanges),
                                        std::end(BlankRanges),
                                        code,
                                        [](char32_t c, const CodeRange &r) { return c < r.first; });
    return after != std::begin(BlankRanges) && code <= std::prev(after)->last;
}

namespace {

// The plain form read into `value`, as from_chars reads it: where and why the
// reading stopped.
std::from_chars_result readPlain(const std::string &plain, double &value)
{
#if defined(__cpp_lib_to_chars)
    return std::from_chars(plain.data(),
                           plain.data() + plain.size(),
                           value,
                           std::chars_format::general);
#else
    // A C++ library without from_chars for double (libc++ 19, the browser's):
    // the C library's reading, correctly rounded as well, where no locale
    // moves the point (the page's C library has only the "C" locale).
    errno = 0;
    char *end = nullptr;
    value = std::strtod(plain.c_str(), &end);
    return {end, errno == ERANGE ? std::errc::result_out_of_range : std::errc{}};
#endif
}

} // namespace

NumberText TextToDouble(std::string_view text)
{
    trimBlanks(text);

    const bool negative = consumeSign(text);
    const std::string_view whole = consumeDigits(text);
    std::string_view fraction;
    bool hasSeparator = false;
    if (!text.empty() && (text.front() == ',' || text.front() == '.')) {
        hasSeparator = true;
        text.remove_prefix(1);
        fraction = consumeDigits(text);
    }
    if (whole.empty() && fraction.empty())
        return {};

    std::string_view exponentDigits;
    bool exponentNegative = false;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        exponentNegative = consumeSign(text);
        exponentDigits = consumeDigits(text);
        if (exponentDigits.empty())
            return {};
    }
    if (!text.empty())
        return {};

    // from_chars wants one plain ASCII form: digits, '.', digits, 'e', exponent.
    std::string plain;
    plain.reserve(whole.size() + fraction.size() + exponentDigits.size() + 4);
    plain.append(whole.empty() ? "0" : whole);
    if (hasSeparator && !fraction.empty()) {
        plain.push_back('.');
        plain.append(fraction);
    }
    if (!exponentDigits.empty()) {
        plain.push_back('e');
        if (exponentNegative)
            plain.push_back('-');
        plain.append(exponentDigits);
    }

    double value = 0.0;
    const auto [end, error] = readPlain(plain, value);
    if (error == std::errc::result_out_of_range) {
        if (leadingExponent(whole, fraction, exponentDigits, exponentNegative) >= 0)
            return {NumberText::Kind::OutOfRange, 0.0};
        value = 0.0; // too small for a double: as good as zero on any grid
    } else if (error != std::errc{} || end != plain.data() + plain.size() || !std::isfinite(value)) {
        return {};
    }
    return {NumberText::Kind::Number, negative ? -value : value};
}

std::optional<std::int16_t> TextToInt16(std::string_view text)
{
    const NumberText number = TextToDouble(text);
    if (number.kind != NumberText::Kind::Number)
        return std::nullopt;
    // nearbyint rounds in the current mode, which is to nearest, halves to even.
    const double rounded = std::nearbyint(number.value);
    if (rounded < std::numeric_limits<std::int16_t>::min()
        || rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<float> AnswerToSingle(const std::optional<std::string> &answer)
{
    if (!answer)
        return 0.0f;
    const NumberText number = TextToDouble(*answer);
    if (number.kind != NumberText::Kind::Number
        || std::abs(number.value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(number.value);
}

} // namespace setkovid
