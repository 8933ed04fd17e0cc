// Small builders the windows share: a named key, and a number field that takes digits only.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

inline QPushButton* NeueTaste(const QString& text, const QString& name, QWidget* parent)
{
    auto* t = new QPushButton(text, parent);
    t->setObjectName(name);
    return t;
}

// Digits only, at most `breite` of them; as wide as five digits need, or three.
inline QLineEdit* ZiffernFeld(const QString& name, int breite, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(breite);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setFixedWidth(breite == 5 ? 60 : 45);
    return e;
}
