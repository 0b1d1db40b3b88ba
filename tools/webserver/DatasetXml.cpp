#include "tools/webserver/DatasetXml.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include <sqlite3.h>

#include "tools/webserver/XmlText.h"

namespace jx::tools {
namespace {

constexpr int kLongestVarchar = 4000;

enum class Affinity { None, Integer, Text, Blob, Real, Numeric };

struct DeclaredType {
    Affinity affinity = Affinity::None;
    int length = 0;  // first number in parentheses
    int scale = -1;  // second number in parentheses
};

DeclaredType parseDeclared(const std::string& declared) {
    DeclaredType type;
    if (declared.empty()) return type;
    std::string upper = declared;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    const auto has = [&](const char* word) { return upper.find(word) != std::string::npos; };
    // SQLite's own rules for the affinity of a declared type, in its order.
    if (has("INT")) type.affinity = Affinity::Integer;
    else if (has("CHAR") || has("CLOB") || has("TEXT")) type.affinity = Affinity::Text;
    else if (has("BLOB")) type.affinity = Affinity::Blob;
    else if (has("REAL") || has("FLOA") || has("DOUB")) type.affinity = Affinity::Real;
    else type.affinity = Affinity::Numeric;

    const auto open = upper.find('(');
    if (open != std::string::npos) {
        const char* p = upper.c_str() + open + 1;
        const char* end = upper.c_str() + upper.size();
        while (p < end && *p == ' ') ++p;
        auto [next, ec] = std::from_chars(p, end, type.length);
        if (ec != std::errc{}) type.length = 0;
        p = next;
        while (p < end && *p == ' ') ++p;
        if (p < end && *p == ',') {
            ++p;
            while (p < end && *p == ' ') ++p;
            if (std::from_chars(p, end, type.scale).ec != std::errc{}) type.scale = -1;
        }
    }
    return type;
}

std::string realText(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

int decimalsOf(double value) {
    const std::string text = realText(value);
    if (text.find_first_of("eEn") != std::string::npos) return 0;  // exponent, inf, nan
    const auto point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

bool fitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

std::string hexText(const std::string& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out;
}

// The value as a text field shows it.
std::string plainText(const SqlValue& value) {
    switch (value.type) {
    case SQLITE_INTEGER: return std::to_string(value.integer);
    case SQLITE_FLOAT: return realText(value.real);
    case SQLITE_TEXT:
    case SQLITE_BLOB: return value.bytes;
    default: return {};
    }
}

std::string valueText(const SqlValue& value, FieldKind kind) {
    if (value.type == SQLITE_NULL) return "null";
    if (kind == FieldKind::Image) return hexText(value.bytes);
    return plainText(value);
}

const char* kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Integer: return "integer";
    case FieldKind::Decimal: return "decimal";
    case FieldKind::Text: return "text";
    case FieldKind::Image: return "image";
    case FieldKind::Varchar: break;
    }
    return "varchar";
}

bool validNameCharacter(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

} // namespace

FieldSpec describeColumn(const SqlResult& result, std::size_t column) {
    const DeclaredType declared = parseDeclared(result.columns[column].declaredType);
    std::size_t integers = 0, bigIntegers = 0, reals = 0, texts = 0, blobs = 0, longest = 0;
    int decimals = 0;
    for (const auto& row : result.rows) {
        const SqlValue& value = row[column];
        switch (value.type) {
        case SQLITE_INTEGER: ++(fitsInt32(value.integer) ? integers : bigIntegers); break;
        case SQLITE_FLOAT: ++reals; decimals = std::max(decimals, decimalsOf(value.real)); break;
        case SQLITE_TEXT: ++texts; break;
        case SQLITE_BLOB: ++blobs; break;
        default: continue;
        }
        longest = std::max(longest, utf16Length(plainText(value)));
    }
    const std::size_t filled = integers + bigIntegers + reals + texts + blobs;
    const bool scaled = declared.scale > 0;
    const int precision = declared.scale >= 0 ? declared.scale : std::clamp(decimals, 2, 6);

    const auto textField = [&] {
        std::size_t size = std::max<std::size_t>(longest, 1);
        if (declared.affinity == Affinity::Text) size = std::max<std::size_t>(size, static_cast<std::size_t>(std::max(declared.length, 0)));
        if (size > kLongestVarchar) return FieldSpec{FieldKind::Text, 0, 0};
        return FieldSpec{FieldKind::Varchar, static_cast<int>(size), 0};
    };

    if (filled == 0) {
        switch (declared.affinity) {
        case Affinity::Integer: return {scaled ? FieldKind::Decimal : FieldKind::Integer, 0, scaled ? precision : 0};
        case Affinity::Real: return {FieldKind::Decimal, 0, precision};
        case Affinity::Numeric: return scaled ? FieldSpec{FieldKind::Decimal, 0, precision} : textField();
        case Affinity::Blob: return {FieldKind::Image, 0, 0};
        default: return textField();
        }
    }
    if (blobs == filled) return {FieldKind::Image, 0, 0};
    if (texts == 0 && blobs == 0) {
        const bool fractional = reals > 0 || scaled || declared.affinity == Affinity::Real;
        if (!fractional && bigIntegers == 0) return {FieldKind::Integer, 0, 0};
        if (!fractional) return textField();  // beyond 32 bits: exact digits rather than a rounded float
        return {FieldKind::Decimal, 0, precision};
    }
    return textField();
}

std::string datasetNameFor(const SqlResult& result, const std::string& datasetName) {
    std::string name = datasetName;
    if (name.empty() && !result.columns.empty()) name = result.columns.front().table;
    if (name.empty()) return "data";
    for (char& c : name)
        if (!validNameCharacter(static_cast<unsigned char>(c))) c = '_';
    if (std::isdigit(static_cast<unsigned char>(name.front()))) name.insert(name.begin(), '_');
    return name;
}

std::string datasetXml(const SqlResult& result, const std::string& datasetName) {
    const std::string name = escapeXmlAttribute(datasetNameFor(result, datasetName));
    std::vector<FieldKind> kinds;
    std::string out(kXmlDeclaration);
    out += "<datasets>\n<dataset id=\"" + name + "\" caption=\"" + name + "\">\n<fields>\n";
    for (std::size_t c = 0; c < result.columns.size(); ++c) {
        const FieldSpec spec = describeColumn(result, c);
        kinds.push_back(spec.kind);
        const std::string fieldName = escapeXmlAttribute(result.columns[c].name);
        out += "<f id=\"" + fieldName + "\" dt=\"" + kindName(spec.kind) + "\"";
        if (spec.kind == FieldKind::Varchar) out += " sz=\"" + std::to_string(spec.size) + "\"";
        if (spec.kind == FieldKind::Decimal) out += " pr=\"" + std::to_string(spec.precision) + "\"";
        out += " cp=\"" + fieldName + "\"/>\n";
    }
    out += "</fields>\n";
    for (const auto& row : result.rows) {
        out += "<tr>";
        for (std::size_t c = 0; c < row.size(); ++c) {
            out += "<td>";
            out += escapeXmlText(valueText(row[c], kinds[c]));
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</dataset>\n</datasets>\n";
    return out;
}

} // namespace jx::tools
