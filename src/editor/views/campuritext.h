#pragma once

#include "style/legatura.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class SchitaPostare;

// The multi-line editor of the post's body: the text on a rounded panel with a soft shadow; every
// keystroke writes the draft. At least 200 high; in a photo post it takes the height the column
// leaves.
class EditorText : public QWidget
{
    Q_OBJECT

public:
    static constexpr int inaltimeMinima = 200;
    // Room kept around the panel for its shadow.
    static constexpr int margineUmbra = 8;

    explicit EditorText(Legatura<QString> valoare, QWidget *parinte = nullptr);

    QPlainTextEdit *editor() const { return m_editor; }
    // The text's size and the room between the panel's edge and the text.
    void setMasuri(int marimeFont, int spatiuInterior);

public slots:
    void reimprospateaza();

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    Legatura<QString> m_valoare;
    QPlainTextEdit *m_editor;
};

// The caption above each input of the column: 13 semibold, tracking 0.35, secondary colour.
QLabel *etichetaSectiune(const QString &text);

// A caption above its content, leading-aligned, 7 apart.
QWidget *sectiuneCuEticheta(const QString &eticheta, QWidget *continut, int intindere = 0);
