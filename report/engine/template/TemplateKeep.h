#pragma once
// What a template file held for an object beyond what the engine uses: the
// object's attributes as the file spelled them, in order, and the child
// elements of classes the engine does not know (bar codes, dialog pages,
// database components ...) with everything inside them. The writer puts
// them back unchanged, so a template that goes through our engine keeps
// what only the Windows engine reads.
#include <QString>
#include <QVector>
#include <memory>

namespace jx::engine {

struct KeptAttribute {
    QString name;  // as the file spelled it
    QString value; // as the file held it (character references resolved)
    // For an attribute that set a property: the property's value (in our
    // own text form) right after the object was read. While the property
    // still has that value the file's spelling is written back.
    QString loadedValue;
    bool bound = false;
};

struct KeptElement {
    QString name;
    QVector<std::pair<QString, QString>> attributes;
    QVector<KeptElement> children;
};

struct TemplateKeep {
    QVector<KeptAttribute> attributes;
    // Unknown child elements; `before` is the number of the object's known
    // children that came before it in the file.
    struct Element {
        int before = 0;
        KeptElement element;
        bool fromParent = false;  // written by the parent template
        bool placeholder = false; // where the writer puts what it makes anew (Variables)
    };
    QVector<Element> elements;
    // Loaded from the parent template of an inherited one: written as an
    // "inherited" element holding only what the child changed.
    bool inherited = false;
    // Our text form of every stored property right after the parent
    // template was read (inherited objects only).
    QVector<std::pair<QString, QString>> parentValues;
    // Values taken from the object's parent when it was read (a memo's font
    // under ParentFont): written only once they differ.
    QVector<std::pair<QString, QString>> derivedValues;
    // The Font.* attributes the parent templates gave an inherited object,
    // in order: the font its memos under ParentFont take.
    QVector<std::pair<QString, QString>> parentFont;

    bool empty() const { return attributes.isEmpty() && elements.isEmpty() && !inherited; }
    void clear() { *this = TemplateKeep(); }
};

} // namespace jx::engine
