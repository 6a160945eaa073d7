#include "style/intrebare.h"

#include "style/stilgrafit.h"

#include <QLabel>
#include <QShowEvent>
#include <QStringList>

#include <algorithm>

Intrebare::Intrebare(QWidget *parinte, const QString &titlu, const QString &mesaj)
    : QMessageBox(parinte)
{
    setIcon(QMessageBox::NoIcon);
    setWindowTitle(titlu);
    setTextFormat(Qt::PlainText);
    setText(titlu);
    if (auto *eticheta = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        QFont f = eticheta->font();
        f.setPixelSize(15);
        f.setWeight(QFont::DemiBold);
        eticheta->setFont(f);
    }
    if (!mesaj.isEmpty()) {
        setInformativeText(mesaj);
        // The second label would otherwise guess markup in it and open the links it finds.
        if (auto *informativ = findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
            informativ->setTextFormat(Qt::PlainText);
            informativ->setOpenExternalLinks(false);
        }
    }
    StilGrafit::aplica(this);
}

int Intrebare::latimeText(const QString &text, const QFontMetrics &metrica)
{
    int latime = 0;
    for (const QString &paragraf : text.split(QLatin1Char('\n')))
        latime = std::max(latime, metrica.horizontalAdvance(paragraf));
    return std::min(latime + 1, latimeRand);
}

void Intrebare::showEvent(QShowEvent *eveniment)
{
    // The box sizes itself on show from its labels' minimum widths, and a wrapping label's minimum
    // is one word: the texts' own widths, up to a line, are asked of them first.
    for (const char *nume : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        if (auto *eticheta = findChild<QLabel *>(QLatin1String(nume)); eticheta && !eticheta->text().isEmpty())
            eticheta->setMinimumWidth(latimeText(eticheta->text(), eticheta->fontMetrics()));
    }
    QMessageBox::showEvent(eveniment);
}

#include "moc_intrebare.cpp"
