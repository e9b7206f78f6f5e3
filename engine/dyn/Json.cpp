/*
 * Turns JSON text into Dynamic trees and writes such trees back as text. Reading tries simdjson
 * first and converts its tree; when simdjson refuses the text, a second pass with nlohmann either
 * accepts it or reports the fault, with a position where one can be found. Writing walks the tree
 * recursively and puts bytes straight into a string, which may be longer than its content until
 * the output buffer is destroyed. Both directions use one nesting constant, which bounds the
 * recursion.
 */
#include "engine/dyn/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <simdjson.h>

namespace talvi {

namespace {

// The readers count the outermost container as depth 0, so 1024 nested containers pass and the
// next is refused. reparse counts from 1 and compares with >, which draws the same line.
constexpr int kMaxDepth = 1024;

Dynamic fromSimd(simdjson::dom::element e, int depth);

// Builds each element in place in its list, without a temporary per element.
void appendSimd(DynArray& out, simdjson::dom::element e, int depth) {
    using simdjson::dom::element_type;
    // Containers and UINT64 go on to fromSimd, which holds the depth check and the conversion to a
    // float. The type test in the switch is what permits value_unsafe, which skips the error
    // check.
    switch (e.type()) {
    case element_type::INT64:
        out.emplace_back(e.get_int64().value_unsafe());
        break;
    case element_type::DOUBLE:
        out.emplace_back(e.get_double().value_unsafe());
        break;
    case element_type::STRING:
        out.emplace_back(e.get_string().value_unsafe());
        break;
    case element_type::BOOL:
        out.emplace_back(e.get_bool().value_unsafe());
        break;
    case element_type::NULL_VALUE:
        out.emplace_back();
        break;
    default:
        out.push_back(fromSimd(e, depth));
    }
}

Dynamic fromSimd(simdjson::dom::element e, int depth) {
    using simdjson::dom::element_type;
    switch (e.type()) {
    case element_type::ARRAY: {
        if (depth >= kMaxDepth) throw JsonError("JSON nested too deeply");
        simdjson::dom::array a = e.get_array().value_unsafe();
        Dynamic list = Dynamic::array();
        DynArray& out = *list.arrayPtr();
        out.reserve(a.size());
        for (simdjson::dom::element x : a)
            appendSimd(out, x, depth + 1);
        return list;
    }
    case element_type::OBJECT: {
        if (depth >= kMaxDepth) throw JsonError("JSON nested too deeply");
        simdjson::dom::object o = e.get_object().value_unsafe();
        Dynamic result = Dynamic::object();
        DynObject* rec = result.objectPtr();
        rec->reserve(o.size());
        for (auto field : o) {
            // A repeated key overwrites the value in its first position: {"a":1,"b":2,"a":3} ends
            // as a=3, b=2. The nested call builds a separate value and does not touch rec, so old
            // still points at the right entry when it is assigned.
            if (Dynamic* old = rec->find(field.key))
                *old = fromSimd(field.value, depth + 1);
            else
                rec->appendNew(std::string(field.key), fromSimd(field.value, depth + 1));
        }
        return result;
    }
    case element_type::INT64:
        return Dynamic(e.get_int64().value_unsafe());
    case element_type::UINT64:
        return Dynamic(static_cast<double>(e.get_uint64().value_unsafe()));
    case element_type::DOUBLE:
        return Dynamic(e.get_double().value_unsafe());
    case element_type::STRING:
        return Dynamic(e.get_string().value_unsafe());
    case element_type::BOOL:
        return Dynamic(e.get_bool().value_unsafe());
    case element_type::NULL_VALUE:
        return {};
    }
    return {};
}

// Converts the second parser's tree under the same depth rule as fromSimd. ordered_json is needed
// for the key order; a plain nlohmann::json would sort the keys.
Dynamic fromNlohmann(const nlohmann::ordered_json& j, int depth) {
    using nlohmann::ordered_json;
    switch (j.type()) {
    case ordered_json::value_t::array: {
        if (depth >= kMaxDepth) throw JsonError("JSON nested too deeply");
        Dynamic list = Dynamic::array();
        list.arrayPtr()->reserve(j.size());
        for (const auto& x : j)
            list.arrayPtr()->push_back(fromNlohmann(x, depth + 1));
        return list;
    }
    case ordered_json::value_t::object: {
        if (depth >= kMaxDepth) throw JsonError("JSON nested too deeply");
        Dynamic rec = Dynamic::object();
        for (const auto& [k, v] : j.items())
            rec.objectPtr()->set(k, fromNlohmann(v, depth + 1));
        return rec;
    }
    case ordered_json::value_t::number_integer:
        return Dynamic(j.get<int64_t>());
    case ordered_json::value_t::number_unsigned:
        return Dynamic(static_cast<double>(j.get<uint64_t>()));
    case ordered_json::value_t::number_float:
        return Dynamic(j.get<double>());
    case ordered_json::value_t::string:
        return Dynamic(j.get_ref<const std::string&>());
    case ordered_json::value_t::boolean:
        return Dynamic(j.get<bool>());
    default:
        return {};
    }
}

void lineAndColumn(std::string_view text, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    offset = std::min(offset, text.size());
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// Offset of the first number outside strings that does not fit a double.
std::optional<size_t> hugeNumberAt(std::string_view text) {
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        size_t end = i;
        // strchr also matches the terminating NUL of its set, so the second test is needed for a
        // NUL byte to end the number.
        while (end < text.size() && std::strchr("+-.0123456789eE", text[end]) && text[end] != '\0')
            ++end;
        std::string number(text.substr(i, end - i));
        double v = std::strtod(number.c_str(), nullptr);
        if (std::isinf(v)) return i;
        i = end - 1;
    }
    return std::nullopt;
}

// simdjson refused the text: the second parser either reads it (numbers too large for 64 bits,
// nesting past simdjson's limit) or tells where the fault is.
Dynamic reparse(std::string_view text, const char* simdReason) {
    // nlohmann nests its own parse without limit; refuse texts deeper than ours before asking it.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                int line, column;
                lineAndColumn(text, i, line, column);
                throw JsonError("JSON parse error at line " + std::to_string(line) + ", column " +
                                    std::to_string(column) + ": nested too deeply",
                                line, column);
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // nlohmann stops at a NUL byte as if the text ended there; JSON allows none anywhere.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        int line, column;
        lineAndColumn(text, nul, line, column);
        throw JsonError("JSON parse error at line " + std::to_string(line) + ", column " +
                            std::to_string(column) + ": NUL byte in the text",
                        line, column);
    }
    nlohmann::ordered_json j;
    try {
        // parse_error and out_of_range both derive from nlohmann's exception class, so their
        // handlers must stand before the general one.
        j = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        int line, column;
        // byte counts from 1, so the offset is one less; 0 carries no position and stays at the
        // start of the text.
        lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        std::string reason = e.what();
        // Keep the reason after nlohmann's own "...: " position prefix.
        if (auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
        throw JsonError("JSON parse error at line " + std::to_string(line) + ", column " +
                            std::to_string(column) + ": " + reason,
                        line, column);
    } catch (const nlohmann::json::out_of_range&) {
        // A number past double range (1e400) has no position in nlohmann's error: find it ourselves.
        if (auto at = hugeNumberAt(text)) {
            int line, column;
            lineAndColumn(text, *at, line, column);
            throw JsonError("JSON parse error at line " + std::to_string(line) + ", column " +
                                std::to_string(column) + ": number out of range",
                            line, column);
        }
        // With no number to blame, simdjson's own message serves as the reason, and line and
        // column keep their default of 0.
        throw JsonError(std::string("JSON parse error: ") + simdReason);
    } catch (const nlohmann::json::exception&) {
        throw JsonError(std::string("JSON parse error: ") + simdReason);
    }
    return fromNlohmann(j, 0);
}

} // namespace

Dynamic parseJson(std::string_view text) {
    // One parser per thread lets its working memory be reused. The element tree lives inside it
    // and lasts only until its next parse, so it is converted to a Dynamic before this function
    // returns.
    thread_local simdjson::dom::parser parser;
    // simdjson reads past the end of the text: parse from a padded copy kept between calls (large
    // texts keep their buffer only until a smaller one comes).
    thread_local std::string padded;
    const size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    // The buffer is replaced when too small, or when larger than four times the need plus 1 MiB:
    // after a 40 MB text, a 1 KB text frees it while a 20 MB text still uses it. Clearing first
    // avoids copying old bytes.
    if (padded.size() < need || padded.size() > 4 * need + (1u << 20)) {
        padded.clear();
        padded.shrink_to_fit();
        padded.resize(need);
    }
    std::memcpy(padded.data(), text.data(), text.size());
    // The buffer may still hold the tail of an earlier, longer text; zeroing the padding keeps
    // those bytes from following the new text.
    std::memset(padded.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    auto err = parser.parse(padded.data(), text.size(), false).get(root);
    if (err) return reparse(text, simdjson::error_message(err));
    return fromSimd(root, 0);
}

// ---- writer -------------------------------------------------------------------------------------

namespace {

// An output buffer written through a raw pointer; grows in large steps.
class Out {
  public:
    // Starts at the end of s, so text already there stays in front. Until the destructor cuts the
    // string to len_, it may carry spare bytes and must not be read or changed elsewhere.
    explicit Out(std::string& s) : s_(s), len_(s.size()) {}
    ~Out() { s_.resize(len_); }
    // Makes room for n bytes and returns where they go, without counting them: the caller writes
    // and then calls advance. The pointer holds only until the next call of room, which may move
    // the buffer. At least doubling the size keeps the total copying in proportion to the text.
    char* room(size_t n) {
        if (len_ + n > s_.size()) s_.resize(std::max(s_.size() * 2, len_ + n + 4096));
        return s_.data() + len_;
    }
    void put(char c) {
        *room(1) = c;
        ++len_;
    }
    void put(const char* p, size_t n) {
        std::memcpy(room(n), p, n);
        len_ += n;
    }
    void put(std::string_view v) { put(v.data(), v.size()); }
    void fill(char c, size_t n) {
        std::memset(room(n), c, n);
        len_ += n;
    }
    void advance(size_t n) { len_ += n; }

  private:
    std::string& s_;
    size_t len_;
};

// 0: written as is; 1: a two-character escape; 2: \u00XX.
constexpr std::array<uint8_t, 256> kEscape = [] {
    std::array<uint8_t, 256> t{};
    // The order of the two loops matters: control characters are marked first, then those with a
    // short form overwrite their mark. Bytes from 0x80 up stay 0, so UTF-8 passes unchanged.
    for (int c = 0; c < 0x20; ++c)
        t[c] = 2;
    for (unsigned char c : {'\b', '\t', '\n', '\f', '\r', '"', '\\'})
        t[c] = 1;
    return t;
}();

// Copies runs of plain bytes in one go and breaks them only at bytes marked in kEscape. The last
// run has no marked byte after it, so it is put after the loop.
void writeString(Out& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out.put('"');
    size_t run = 0; // start of the current run of unescaped bytes
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (!kEscape[c]) continue;
        out.put(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"':
            out.put("\\\"", 2);
            break;
        case '\\':
            out.put("\\\\", 2);
            break;
        case '\b':
            out.put("\\b", 2);
            break;
        case '\t':
            out.put("\\t", 2);
            break;
        case '\n':
            out.put("\\n", 2);
            break;
        case '\f':
            out.put("\\f", 2);
            break;
        case '\r':
            out.put("\\r", 2);
            break;
        default: {
            char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.put(u, 6);
        }
        }
    }
    out.put(s.data() + run, s.size() - run);
    out.put('"');
}

// Numbers with one to three decimals (chart times, scales) are written without the general
// shortest-form search. With n = v * 10^k whole, n / 10^k == v and |n| < 2^50, the digits of n
// with the point put back are the shortest text that reads back as v: doubles there are closer
// together than a quarter of 10^-k, so no text with fewer decimals reads as v. Returns 0 when the
// value is not of that form.
size_t shortDecimal(double v, char* p) {
    static constexpr double kScale[] = {10.0, 100.0, 1000.0};
    // The smallest fitting k wins: 12.5 stops at k = 0 with n = 125, 0.35 at k = 1 with n = 35.
    // For a v with a fraction, as writeNumber passes, n then has no trailing zero.
    for (int k = 0; k < 3; ++k) {
        double m = v * kScale[k];
        // The product can round to a whole number although v is not that decimal; dividing back
        // exposes this, because the quotient then differs from v.
        if (m != std::trunc(m) || std::fabs(m) >= 1125899906842624.0 || m / kScale[k] != v) continue;
        int64_t n = static_cast<int64_t>(m);
        char* start = p;
        if (n < 0) {
            *p++ = '-';
            n = -n;
        }
        char digits[24];
        auto r = std::to_chars(digits, digits + sizeof digits, n);
        size_t len = static_cast<size_t>(r.ptr - digits);
        size_t decimals = static_cast<size_t>(k) + 1;
        while (decimals > 0 && digits[len - 1] == '0')
            --len, --decimals; // not reached for minimal k
        // Counts the digits before the point. -12.5 has digits 125 and one decimal, so whole is 2.
        // For 0.05 the single digit 5 is fewer than the two decimals: whole is 0, and one zero
        // goes before the point and one after it.
        size_t whole = len > decimals ? len - decimals : 0;
        if (whole == 0)
            *p++ = '0';
        else
            std::memcpy(p, digits, whole), p += whole;
        *p++ = '.';
        for (size_t z = len; z < decimals; ++z)
            *p++ = '0'; // 0.05: zeros after the point
        std::memcpy(p, digits + whole, len - whole);
        p += len - whole;
        return static_cast<size_t>(p - start);
    }
    return 0;
}

// Whole values are dealt with first, so shortDecimal sees only values with a fraction. 3.0 gives
// 3, or 3.0 with keepForm; 1e21 gives 1e+21 either way; 0.35 comes from shortDecimal, and 1/3
// needs the general search.
void writeNumber(Out& out, double v, bool keepForm = false) {
    if (!std::isfinite(v)) {
        out.put("null", 4);
        return;
    }
    // 32 bytes hold the longest form: a shortest-form double takes at most 24 characters, and a
    // whole value below 1e15 with sign and ".0" takes 18. The to_chars calls therefore cannot run
    // out of room.
    char* p = out.room(32);
    std::to_chars_result r;
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        if (keepForm && std::signbit(v) && v == 0) {
            out.put("-0.0", 4);
            return;
        }
        r = std::to_chars(p, p + 32, static_cast<int64_t>(v)); // -0.0 writes 0
        if (keepForm) *r.ptr++ = '.', *r.ptr++ = '0';
    } else if (v == std::trunc(v)) {
        // Large whole values in exponent form: plain digits past 2^64 would not read back.
        r = std::to_chars(p, p + 32, v, std::chars_format::scientific);
    } else if (size_t n = shortDecimal(v, p)) {
        out.advance(n);
        return;
    } else {
        r = std::to_chars(p, p + 32, v);
    }
    out.advance(static_cast<size_t>(r.ptr - p));
}

void writeInt(Out& out, int32_t v) {
    char* p = out.room(12);
    auto r = std::to_chars(p, p + 12, v);
    out.advance(static_cast<size_t>(r.ptr - p));
}

// Walks a value depth first and writes it into out. Children get depth + 1, and that number sets
// both the tabs of the pretty layout and the nesting check.
struct Writer {
    Out& out;
    bool pretty;
    bool keepFloats = false;

    void newline(int depth) {
        if (!pretty) return;
        char* p = out.room(static_cast<size_t>(depth) + 1);
        *p = '\n';
        std::memset(p + 1, '\t', static_cast<size_t>(depth));
        out.advance(static_cast<size_t>(depth) + 1);
    }

    void value(const Dynamic& v, int depth) {
        switch (v.type()) {
        case Dynamic::Type::Null:
            out.put("null", 4);
            break;
        case Dynamic::Type::Bool:
            v.asBool() ? out.put("true", 4) : out.put("false", 5);
            break;
        case Dynamic::Type::Int:
            writeInt(out, v.asInt());
            break;
        case Dynamic::Type::Float:
            writeNumber(out, v.asFloat(), keepFloats);
            break;
        case Dynamic::Type::String:
            writeString(out, *v.stringPtr());
            break;
        case Dynamic::Type::Array: {
            const DynArray& items = *v.arrayPtr();
            if (items.empty()) {
                out.put("[]", 2);
                break;
            }
            // A list that holds itself would recurse without end and runs into this check instead.
            // The text written so far is dropped with toJson's local string.
            if (depth >= kMaxDepth)
                throw JsonError("value nested too deeply to write (does it hold itself?)");
            out.put('[');
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) out.put(',');
                newline(depth + 1);
                value(items[i], depth + 1);
            }
            newline(depth);
            out.put(']');
            break;
        }
        case Dynamic::Type::Object: {
            auto members = v.members();
            if (members.empty()) {
                out.put("{}", 2);
                break;
            }
            if (depth >= kMaxDepth)
                throw JsonError("value nested too deeply to write (does it hold itself?)");
            out.put('{');
            for (size_t i = 0; i < members.size(); ++i) {
                if (i) out.put(',');
                newline(depth + 1);
                writeString(out, members[i].first);
                pretty ? out.put(": ", 2) : out.put(':');
                value(members[i].second, depth + 1);
            }
            newline(depth);
            out.put('}');
            break;
        }
        default:
            out.put("null", 4); // references and functions have no JSON form
        }
    }
};

} // namespace

// Appends to what s already holds. v must not view into s, as growth may move the buffer before
// the bytes are copied.
void appendJsonString(std::string& s, std::string_view v) {
    Out out(s);
    writeString(out, v);
}

void appendJsonNumber(std::string& s, double v) {
    Out out(s);
    writeNumber(out, v);
}

std::string toJson(const Dynamic& value, JsonLayout layout, JsonFloats floats) {
    std::string s;
    {
        // The inner block destroys out before s is returned: only its destructor cuts off the
        // spare room, without which the text would end in stray bytes.
        Out out(s);
        Writer w{out, layout == JsonLayout::Pretty, floats == JsonFloats::KeepForm};
        w.value(value, 0);
    }
    return s;
}

} // namespace talvi
