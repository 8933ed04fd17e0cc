// The editor's palette (mode 4): one real sample of every kind that can be inserted, 20 x 20
// pixels each in the rows of the design, with its hint. A click on a sample chooses its kind
// (red frame); a drag on the panel's free area moves the panel. The jump-mark sample shows the
// next free number and hides while all eight are in use.
#pragma once

#include <QFrame>
#include <memory>
#include <vector>

class TGleisBild;
class TGleisBildElement;
class TGleisbildEditor;
class TSchalterElement;
class TSoundSchalterElement;
class TTextElement;

class TElementpanel : public QFrame {
    Q_OBJECT
public:
    TElementpanel(TGleisbildEditor& editor, TGleisBild& bild, QWidget* parent = nullptr);
    ~TElementpanel() override;

    // One sample: its kind (the editor's choice) and its place on the panel.
    struct Muster {
        int kind = 0;
        QRect rect;
        QString hinweis;
    };
    const std::vector<Muster>& muster() const { return muster_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    const Muster* musterBei(QPoint pos) const;

    TGleisbildEditor& editor_;
    TGleisBild& bild_;
    std::vector<Muster> muster_;
    std::vector<std::unique_ptr<TGleisBildElement>> elemente_; // the grid samples, by kind
    std::unique_ptr<TSchalterElement> taster_;
    std::unique_ptr<TSchalterElement> schalter_;
    std::unique_ptr<TSoundSchalterElement> sound_;
    std::unique_ptr<TTextElement> text_;
    QPoint ziehen_; // where the panel was grabbed
};
