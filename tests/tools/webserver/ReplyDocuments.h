#pragma once
// Readers of the server's reply documents for the tests: the envelope
// (<root> or <errmsg>) and data-set XML.
#include <optional>
#include <string>
#include <vector>

#include <QString>

namespace jx::test {

struct EnvelopeReply {
    bool wellFormed = false;
    std::optional<std::string> root;    // text of the top-level <root>
    std::optional<std::string> errmsg;  // text of the top-level <errmsg>
};
EnvelopeReply readEnvelope(const std::string& xml);

struct FieldDefinition {
    std::string id, dt, sz, pr, cp;
    bool hasSz = false, hasPr = false;
};

struct DatasetReply {
    bool wellFormed = false;
    std::string error;  // the parser's message when not well-formed
    std::string id, caption;
    std::vector<FieldDefinition> fields;
    std::vector<std::vector<std::string>> rows;  // "td" texts
    std::optional<std::string> errmsg;
    int datasets = 0;

    const FieldDefinition& field(const std::string& id) const;  // fails the test when missing
    std::size_t column(const std::string& id) const;
};
DatasetReply readDataset(const std::string& xml);

} // namespace jx::test
