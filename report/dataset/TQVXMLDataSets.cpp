#include "report/dataset/TQVXMLDataSets.h"

TQVXMLDataSets::TQVXMLDataSets() = default;
TQVXMLDataSets::~TQVXMLDataSets() = default;

void TQVXMLDataSets::setXML(const QString& xml) {
    // Placeholder until the data-set reader lands: the text is kept only.
    FXML = xml;
}
