// The box "Text ändern" of the plan editor for a text field: the text, the preview, the font and
// colour keys, "Ok", "Abbrechen" and "Löschen". It shows what TTextAendern says.
#pragma once

#include "ui/Eingaben.h"

class QLabel;
class TTextAendern;

class TTextAendernBox : public VerschiebbarerRahmen {
    Q_OBJECT
public:
    TTextAendernBox(TTextAendern& logik, QWidget* parent);
    void aktualisieren();

private:
    TTextAendern& logik_;
    QLineEdit* text_ = nullptr;
    QLabel* vorschau_ = nullptr;
    bool warOffen_ = false;
};
