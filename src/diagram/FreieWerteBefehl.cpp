/*
 * Carries out the undo command for free-standing text fields and switch panels. Overloads that
 * take a typed pointer only as a tag pick the plan's list, factory and removal call for each type,
 * and `finden` looks an element up by its values rather than by pointer. The constructor records
 * where the "before" element stands. `setzen` moves from one set of values to the other: it
 * removes the element, overwrites it, or makes a new one and puts it back at the recorded place,
 * then marks the plan changed and asks for a full redraw.
 */
#include "diagram/FreieWerteBefehl.h"

#include "diagram/GleisBild.h"

#include <algorithm>

namespace {
bool gleich(const TTextElement& e, const TTextElement& abbild)
{
    return e.Left == abbild.Left && e.Top == abbild.Top && e.Text == abbild.Text;
}
bool gleich(const TSchalterElement& e, const TSchalterElement& abbild)
{
    return e.Name == abbild.Name;
}

// The pointer argument is never read; its static type alone selects the overload, so the template
// `finden` can reach the right list through `&abbild`.
const std::vector<std::unique_ptr<TTextElement>>& liste(const TGleisBild& bild, const TTextElement*)
{
    return bild.TextElemente();
}
const std::vector<std::unique_ptr<TSchalterElement>>& liste(const TGleisBild& bild, const TSchalterElement*)
{
    return bild.SchalterElemente();
}

TTextElement* neu(TGleisBild& bild, const TTextElement*)
{
    return bild.CreateTextElement();
}
TSchalterElement* neu(TGleisBild& bild, const TSchalterElement*)
{
    return bild.CreateSchalterElement();
}

void entfernen(TGleisBild& bild, const TTextElement* e)
{
    bild.RemoveTextElement(e);
}
void entfernen(TGleisBild& bild, const TSchalterElement* e)
{
    bild.RemoveSchalterElement(e);
}

template <typename T> T* finden(const TGleisBild& bild, const T& abbild)
{
    for (const auto& e : liste(bild, &abbild)) {
        if (gleich(*e, abbild)) {
            return e.get();
        }
    }
    return nullptr;
}
} // namespace

TTextElement* FreiesElement(const TGleisBild& bild, const TTextElement& abbild)
{
    return finden(bild, abbild);
}
TSchalterElement* FreiesElement(const TGleisBild& bild, const TSchalterElement& abbild)
{
    return finden(bild, abbild);
}

template <typename T>
FreieWerteBefehl<T>::FreieWerteBefehl(TGleisBild& bild, const QString& text, const T& vorher, std::optional<T> nachher)
    : QUndoCommand(text),
      bild_(bild),
      vorher_(vorher),
      nachher_(std::move(nachher))
{
    const T* e = finden(bild, vorher);
    // With no matching element, `e` is nullptr and serves only as the type tag; the place becomes
    // the list's size, and `Einordnen` ignores a place at or past the end, so a remade element
    // stays last.
    stelle_ = e != nullptr ? bild.Stelle(e) : liste(bild, e).size();
}

template <typename T> void FreieWerteBefehl<T>::setzen(const std::optional<T>& von, const std::optional<T>& nach)
{
    T* e = von ? finden(bild_, *von) : nullptr;
    // Values to change away from that no longer match any element (edited or removed meanwhile)
    // leave the plan untouched, with no change flag and no redraw.
    if (von && e == nullptr) {
        return; // not there any more
    }
    if (!nach) {
        entfernen(bild_, e);
    } else if (e != nullptr) {
        *e = *nach;
    } else {
        e = neu(bild_, &*nach);
        *e = *nach;
        bild_.Einordnen(e, stelle_);
    }
    bild_.GleisplanGeaendert = true;
    Q_EMIT bild_.allesNeuZeichnen();
}

template class FreieWerteBefehl<TTextElement>;
template class FreieWerteBefehl<TSchalterElement>;
