#include "engine/dyn/Json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace talvi {

namespace {

constexpr int kMaxDepth = 1024;

Dynamic fromSimd(simdjson::dom::element e, int depth);

// Builds each element in place in its list, without a temporary per element.
void appendSimd(DynArray& out, simdjson::dom::element e, int depth) {
    using simdjson::dom::element_type;
    switch (e.type()) {
    case element_type::INT64: out.emplace_back(e.get_int64().value_unsafe()); break;
    case element_type::DOUBLE: out.emplace_back(e.get_double().value_unsafe()); break;
    case element_type::STRING: out.emplace_back(e.get_string().value_unsafe()); break;
    case element_type::BOOL: out.emplace_back(e.get_bool().value_unsafe()); break;
    case element_type::NULL_VALUE: out.emplace_back(); break;
    default: out.push_back(fromSimd(e, depth));
    }
}

Dynamic fromSimd(simdjson::dom::element e, int depth) {
    using simdjson::dom::element_type;
    switch (e.type()) {
    case element_type::ARRAY: {
        if (depth >= kMaxDepth) throw JsonError("JSON nested too deeply");
        simdjson::dom::array a = e.get_array().value_unsafe();
        auto out = std::make_shared<DynArray>();
        out->reserve(a.size());
        for (simdjson::dom::element x : a) appendSimd(*out, x, depth + 1);
        return Dynamic(std::move(out));
    }
    case element_type::OBJECT: {
        if (depth >= kMaxDepth) throw JsonError("JSON nested too deeply");
        simdjson::dom::object o = e.get_object().value_unsafe();
        auto rec = std::make_shared<DynObject>();
        rec->reserve(o.size());
        for (auto field : o) {
            if (Dynamic* old = rec->find(field.key)) *old = fromSimd(field.value, depth + 1);
            else rec->appendNew(std::string(field.key), fromSimd(field.value, depth + 1));
        }
        return Dynamic(std::move(rec));
    }
    case element_type::INT64: return Dynamic(e.get_int64().value_unsafe());
    case element_type::UINT64: return Dynamic(static_cast<double>(e.get_uint64().value_unsafe()));
    case element_type::DOUBLE: return Dynamic(e.get_double().value_unsafe());
    case element_type::STRING: return Dynamic(e.get_string().value_unsafe());
    case element_type::BOOL: return Dynamic(e.get_bool().value_unsafe());
    case element_type::NULL_VALUE: return {};
    }
    return {};
}

Dynamic fromNlohmann(const nlohmann::ordered_json& j, int depth) {
    using nlohmann::ordered_json;
    switch (j.type()) {
    case ordered_json::value_t::array: {
        if (depth >= kMaxDepth) throw JsonError("JSON nested too deeply");
        DynArray out;
        out.reserve(j.size());
        for (const auto& x : j) out.push_back(fromNlohmann(x, depth + 1));
        return Dynamic::array(std::move(out));
    }
    case ordered_json::value_t::object: {
        if (depth >= kMaxDepth) throw JsonError("JSON nested too deeply");
        auto rec = std::make_shared<DynObject>();
        for (const auto& [k, v] : j.items()) rec->set(k, fromNlohmann(v, depth + 1));
        return Dynamic(std::move(rec));
    }
    case ordered_json::value_t::number_integer: return Dynamic(j.get<int64_t>());
    case ordered_json::value_t::number_unsigned: return Dynamic(static_cast<double>(j.get<uint64_t>()));
    case ordered_json::value_t::number_float: return Dynamic(j.get<double>());
    case ordered_json::value_t::string: return Dynamic(j.get_ref<const std::string&>());
    case ordered_json::value_t::boolean: return Dynamic(j.get<bool>());
    default: return {};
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

// simdjson refused the text: the second parser either reads it (numbers too large for 64 bits,
// nesting past simdjson's limit) or tells where the fault is.
Dynamic reparse(std::string_view text, const char* simdReason) {
    // nlohmann nests its own parse without limit; refuse texts deeper than ours before asking it.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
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
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        int line, column;
        lineAndColumn(text, nul, line, column);
        throw JsonError("JSON parse error at line " + std::to_string(line) + ", column " + std::to_string(column) +
                            ": NUL byte in the text",
                        line, column);
    }
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        int line, column;
        lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        std::string reason = e.what();
        // Keep the reason after nlohmann's own "...: " position prefix.
        if (auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
        throw JsonError("JSON parse error at line " + std::to_string(line) + ", column " + std::to_string(column) +
                            ": " + reason,
                        line, column);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(std::string("JSON parse error: ") + simdReason);
    }
    return fromNlohmann(j, 0);
}

} // namespace

Dynamic parseJson(std::string_view text) {
    // simdjson takes a NUL byte for the end of the text; JSON allows none anywhere.
    if (text.find('\0') != std::string_view::npos) return reparse(text, "NUL byte in the text");
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element root;
    auto err = parser.parse(text.data(), text.size(), true).get(root);
    if (err) return reparse(text, simdjson::error_message(err));
    return fromSimd(root, 0);
}

// ---- writer -------------------------------------------------------------------------------------

void appendJsonString(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    size_t run = 0; // start of the current run of unescaped bytes
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

void appendJsonNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[64];
    std::to_chars_result r;
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        r = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(v)); // -0.0 writes 0
    } else if (v == std::trunc(v)) {
        // Large whole values in exponent form: plain digits past 2^64 would not read back.
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    } else {
        r = std::to_chars(buf, buf + sizeof buf, v);
    }
    out.append(buf, r.ptr);
}

namespace {

struct Writer {
    std::string out;
    bool pretty;

    void indent(int depth) { out.append(static_cast<size_t>(depth), '\t'); }

    void value(const Dynamic& v, int depth) {
        switch (v.type()) {
        case Dynamic::Type::Null: out += "null"; break;
        case Dynamic::Type::Bool: out += v.asBool() ? "true" : "false"; break;
        case Dynamic::Type::Int: {
            char buf[16];
            auto r = std::to_chars(buf, buf + sizeof buf, v.asInt());
            out.append(buf, r.ptr);
            break;
        }
        case Dynamic::Type::Float: appendJsonNumber(out, v.asFloat()); break;
        case Dynamic::Type::String: appendJsonString(out, *v.stringPtr()); break;
        case Dynamic::Type::Array: {
            auto items = v.elements();
            if (items.empty()) {
                out += "[]";
                break;
            }
            if (depth >= kMaxDepth) throw JsonError("value nested too deeply to write (does it hold itself?)");
            out += '[';
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) out += ',';
                if (pretty) {
                    out += '\n';
                    indent(depth + 1);
                }
                value(items[i], depth + 1);
            }
            if (pretty) {
                out += '\n';
                indent(depth);
            }
            out += ']';
            break;
        }
        case Dynamic::Type::Object: {
            auto members = v.members();
            if (members.empty()) {
                out += "{}";
                break;
            }
            if (depth >= kMaxDepth) throw JsonError("value nested too deeply to write (does it hold itself?)");
            out += '{';
            for (size_t i = 0; i < members.size(); ++i) {
                if (i) out += ',';
                if (pretty) {
                    out += '\n';
                    indent(depth + 1);
                }
                appendJsonString(out, members[i].first);
                out += pretty ? ": " : ":";
                value(members[i].second, depth + 1);
            }
            if (pretty) {
                out += '\n';
                indent(depth);
            }
            out += '}';
            break;
        }
        default: out += "null"; // references and functions have no JSON form
        }
    }
};

} // namespace

std::string toJson(const Dynamic& value, JsonLayout layout) {
    Writer w{{}, layout == JsonLayout::Pretty};
    w.value(value, 0);
    return std::move(w.out);
}

} // namespace talvi
