// A text field or switch panel changed or deleted in its box: the element's values before and
// after (none after: deleted) and its place in its list, so that undo makes it again where it
// was. The element is found by its values: a switch panel by its name, a text field by its
// place and text.
#pragma once

#include "diagram/SchalterElement.h"
#include "diagram/TextElement.h"

#include <QString>
#include <QUndoCommand>
#include <optional>

class TGleisBild;

template <typename T> class FreieWerteBefehl : public QUndoCommand {
public:
    FreieWerteBefehl(TGleisBild& bild, const QString& text, const T& vorher, std::optional<T> nachher);
    void undo() override { setzen(nachher_, vorher_); }
    void redo() override { setzen(vorher_, nachher_); }

private:
    void setzen(const std::optional<T>& von, const std::optional<T>& nach);
    TGleisBild& bild_;
    std::optional<T> vorher_;
    std::optional<T> nachher_;
    std::size_t stelle_;
};

// The element on the plan that `abbild` shows: a switch panel by its name, a text field by its
// place and text; nullptr when there is none.
TTextElement* FreiesElement(const TGleisBild& bild, const TTextElement& abbild);
TSchalterElement* FreiesElement(const TGleisBild& bild, const TSchalterElement& abbild);

extern template class FreieWerteBefehl<TTextElement>;
extern template class FreieWerteBefehl<TSchalterElement>;
