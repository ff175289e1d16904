#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "records/JsonText.h"

// Writing a record as JSON text straight into a string, with no JSON tree in between.
//
// A TextWriter stands in for the JSON value that a record's to_json fills: to_json's
// `json = J::object(); json["Key"] = value; ...` writes each key and value as it is assigned,
// so the keys come out in the order of the record's field list, its declaration order.
// The text is exactly what nlohmann's dump gives for the same record held in an ordered_json:
// the same escaping, the same numbers, and with an indented layout the same line breaks.
//
// The layout is a Style:
//     static constexpr int Indent;                      // 0: compact, else spaces per level
//     template <class T> static const char* TypeName(); // nullptr, or the type name that a
//                                                       // record or list of T carries
// A record whose type has a name is written with a "$type" key ahead of its fields; a list
// whose type has a name as an object {"$type": name, "$values": [...]}.
namespace RecordJson {

// The compact text kept inside the save file.
struct CompactText {
    static constexpr int Indent = 0;
    template <class T>
    static constexpr const char* TypeName() {
        return nullptr;
    }
};

template <class Style>
class TextWriter;

template <class T>
struct IsTextWriter : std::false_type {};
template <class Style>
struct IsTextWriter<TextWriter<Style>> : std::true_type {};

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdOptional : std::false_type {};
template <class T>
struct IsStdOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsStdVariant : std::false_type {};
template <class... T>
struct IsStdVariant<std::variant<T...>> : std::true_type {};

template <class Style>
class TextWriter {
public:
    struct ObjectTag {};
    // `json = J::object()`: the record's braces are written around its to_json already.
    static ObjectTag object() { return {}; }
    TextWriter& operator=(ObjectTag) { return *this; }

    // The slot of one key: assigning to it writes the value.
    class Field {
    public:
        explicit Field(TextWriter& record) : record_(record) {}
        template <class V>
        void operator=(const V& value) {
            Write(record_.out_, record_.level_ + 1, value);
        }

    private:
        TextWriter& record_;
    };

    Field operator[](const char* key) {
        NextKey(key);
        return Field(*this);
    }

    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Appends value's text; level is the depth of value's own closing bracket.
    template <class V>
    static void Write(JsonTextBuffer& out, int level, const V& value) {
        if constexpr (std::is_same_v<V, bool>) {
            out.Raw(value ? "true" : "false");
        } else if constexpr (std::is_enum_v<V>) {
            out.Number(static_cast<std::underlying_type_t<V>>(value));
        } else if constexpr (std::is_integral_v<V>) {
            out.Number(value);
        } else if constexpr (std::is_same_v<V, std::string>) {
            out.String(value);
        } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
            out.Raw("null");
        } else if constexpr (IsStdOptional<V>::value) {
            if (value) {
                Write(out, level, *value);
            } else {
                out.Raw("null");
            }
        } else if constexpr (IsStdVariant<V>::value) {
            std::visit([&](const auto& alternative) { Write(out, level, alternative); }, value);
        } else if constexpr (IsStdVector<V>::value) {
            if (const char* name = Style::template TypeName<V>()) {
                TextWriter list(out, level);
                list.NextKey("$type");
                out.String(name);
                list.NextKey("$values");
                WriteList(out, level + 1, value);
                list.Close();
            } else {
                WriteList(out, level, value);
            }
        } else {
            static_assert(std::is_class_v<V>, "a record field of a type the record text cannot hold");
            TextWriter record(out, level);
            if (const char* name = Style::template TypeName<V>()) {
                record.NextKey("$type");
                out.String(name);
            }
            to_json(record, value);
            record.Close();
        }
    }

private:
    TextWriter(JsonTextBuffer& out, int level) : out_(out), level_(level) { out_.Put('{'); }

    static void Indent(JsonTextBuffer& out, int level) {
        out.Put('\n');
        out.Spaces(static_cast<std::size_t>(level * Style::Indent));
    }

    template <class List>
    static void WriteList(JsonTextBuffer& out, int level, const List& list) {
        out.Put('[');
        bool first = true;
        for (const auto& entry : list) {
            if (!first) out.Put(',');
            first = false;
            if constexpr (Style::Indent > 0) Indent(out, level + 1);
            Write(out, level + 1, entry);
        }
        if (Style::Indent > 0 && !first) Indent(out, level);
        out.Put(']');
    }

    void NextKey(const char* key) {
        if (fields_ > 0) out_.Put(',');
        ++fields_;
        if constexpr (Style::Indent > 0) Indent(out_, level_ + 1);
        out_.String(key);
        out_.Raw(Style::Indent > 0 ? ": " : ":");
    }

    void Close() {
        if (Style::Indent > 0 && fields_ > 0) Indent(out_, level_);
        out_.Put('}');
    }

    JsonTextBuffer& out_;
    int level_;
    int fields_ = 0;
};

// Appends the text of a record, a list of records or a plain value in the given layout.
// Throws std::runtime_error for a text field that is not UTF-8.
template <class Style, class T>
void AppendRecordText(std::string& out, const T& value) {
    JsonTextBuffer buffer(out);
    TextWriter<Style>::Write(buffer, 0, value);
}

}  // namespace RecordJson
