// The rows of train tracking as the grid "ZugStringGrid" shows them: the 20 x 80 picture, name,
// address, speed, contact, station and state; the cells of a train in automatic operation on
// the automatic colour. At least one (empty) row, as the grid always has.
#pragma once

#include <QAbstractTableModel>

class TZugVerfolgung;
struct FahrzeugBilder;

class ZugVerfolgungModell final : public QAbstractTableModel {
public:
    ZugVerfolgungModell(const TZugVerfolgung& verfolgung, const FahrzeugBilder& bilder, QObject* parent = nullptr);

    static constexpr int Spalten = 7;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void neuLaden();
    void zeileGeaendert(int zeile);

private:
    const TZugVerfolgung& verfolgung_;
    const FahrzeugBilder& bilder_;
};
