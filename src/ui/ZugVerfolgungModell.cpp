/*
 * Presents TZugVerfolgung's rows as a seven-column table and reads them through the stored
 * reference on every call instead of keeping a copy. Because of that, the owner must call neuLaden
 * after rows are added or removed, and zeileGeaendert after the values of one row change.
 */
#include "ui/ZugVerfolgungModell.h"

#include "core/ColorText.h"
#include "operation/ZugVerfolgung.h"
#include "vehicles/FahrzeugBilder.h"

#include <QBrush>
#include <QPixmap>

ZugVerfolgungModell::ZugVerfolgungModell(const TZugVerfolgung& verfolgung, const FahrzeugBilder& bilder, QObject* parent)
    : QAbstractTableModel(parent), verfolgung_(verfolgung), bilder_(bilder)
{
}

int ZugVerfolgungModell::rowCount(const QModelIndex& parent) const
{
    // With no rows the grid still gets one row, and data() returns nothing for it, so that row
    // stays blank.
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(verfolgung_.Zeilen().size()));
}

int ZugVerfolgungModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Spalten;
}

QVariant ZugVerfolgungModell::data(const QModelIndex& index, int role) const
{
    const auto& zeilen = verfolgung_.Zeilen();
    if (!index.isValid() || index.row() >= static_cast<int>(zeilen.size())) {
        return {};
    }
    const ZugVerfolgungZeile& z = zeilen[static_cast<size_t>(index.row())];
    const int spalte = index.column();
    // Column 0 holds only the small picture; the automatic colour below leaves that column out.
    if (role == Qt::DecorationRole && spalte == 0) {
        const QImage bild = bilder_.Klein(z.Bild);
        return bild.isNull() ? QVariant() : QVariant(QPixmap::fromImage(bild));
    }
    if (role == Qt::BackgroundRole && spalte != 0 && z.InAutomatic) {
        return QBrush(ToQColor(verfolgung_.AutomatikFarbe()));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (spalte) {
    case 1: return z.Name;
    case 2: return QString::number(z.Adresse);
    case 3: return QString::number(z.Speed);
    case 4: return z.Kontakt;
    case 5: return z.Haltestelle;
    case 6: return z.Zustand;
    default: return {};
    }
}

void ZugVerfolgungModell::neuLaden()
{
    // Nothing changes between the two calls; the reset only makes the views read the row count and
    // the cells from verfolgung_ again.
    beginResetModel();
    endResetModel();
}

void ZugVerfolgungModell::zeileGeaendert(int zeile)
{
    Q_EMIT dataChanged(index(zeile, 0), index(zeile, Spalten - 1));
}
