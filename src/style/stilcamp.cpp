/*
 * Gives line fields and small buttons a capsule look through style sheets filled from their
 * palette, and hands list boxes back to the application's style. The colours are written into the
 * sheet as text when aplica runs.
 */
#include "style/stilcamp.h"

#include "style/tema.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

QString foaieCapsula(const char *clasa, const QWidget *w)
{
    const QString text = w->palette().color(QPalette::WindowText).name();
    const QString accent = portocaliuAccent().name();
    // %1 stands in both rules, and a single arg call fills the three places together, so text put
    // in for one is not searched for markers.
    return QStringLiteral("%1 { background: rgba(255,255,255,18); border: 1px solid rgba(255,255,255,20);"
                          " border-radius: 12px; padding: 10px 16px; color: %2; }"
                          "%1:focus { border: 1px solid %3; }")
        .arg(QLatin1String(clasa), text, accent);
}

} // namespace

void StilCamp::aplica(QLineEdit *camp)
{
    camp->setStyleSheet(foaieCapsula("QLineEdit", camp));
}

void StilCamp::aplica(QComboBox *alegere)
{
    // The application's style draws every list box as this capsule with its chevron; a style
    // sheet here would take the chevron away.
    alegere->setStyleSheet(QString());
    alegere->setAttribute(Qt::WA_Hover);
}

void StilCamp::aplica(QAbstractButton *buton)
{
    const QString text = buton->palette().color(QPalette::WindowText).name(QColor::HexArgb);
    const QString fond = Tema::caseta().rezolva(buton->palette()).name(QColor::HexArgb);
    // The focused rule trades padding for border: 6 + 1 and 5 + 2 both make 7, 14 + 1 and 13 + 2
    // both make 15, so focus does not resize the button.
    buton->setStyleSheet(QStringLiteral("%1 { color: %2; background: %3; border: 1px solid rgba(255,255,255,23);"
                                        " border-radius: 15px; padding: 6px 14px; }"
                                        " %1:hover { border-color: rgba(255,255,255,60); }"
                                        " %1:disabled { color: rgba(255,255,255,90); }"
                                        " %1:focus { border: 2px solid %4; padding: 5px 13px; }")
                             .arg(QLatin1String(buton->metaObject()->className()), text, fond, portocaliuAccent().name()));
}
