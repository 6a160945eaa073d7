/*
 * Stacks a shadowed title over a content widget given by the caller, which the column layout makes
 * a child of this block.
 */
#include "app/views/blocpin.h"

#include "app/views/desenecran.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

BlocPin::BlocPin(const QString &nume, QWidget *continut, QWidget *parinte)
    : QWidget(parinte)
    , m_titlu(new QLabel(nume, this))
    , m_continut(continut)
{
    // A name containing markup characters is shown literally.
    m_titlu->setTextFormat(Qt::PlainText);
    m_titlu->setFont(DesenEcran::fontAplicatie(24, QFont::DemiBold));
    QPalette paleta = m_titlu->palette();
    paleta.setColor(QPalette::WindowText, DesenEcran::alb(0.9));
    m_titlu->setPalette(paleta);
    m_titlu->setAlignment(Qt::AlignCenter);
    auto *umbra = new QGraphicsDropShadowEffect(m_titlu);
    // An alpha of 102 out of 255 is 40% black.
    umbra->setColor(QColor(0, 0, 0, 102));
    umbra->setBlurRadius(12);
    umbra->setOffset(0, 2);
    m_titlu->setGraphicsEffect(umbra);

    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(18);
    // With a horizontal alignment each widget keeps its own preferred width instead of being
    // stretched across the column.
    coloana->addWidget(m_titlu, 0, Qt::AlignHCenter);
    coloana->addWidget(continut, 0, Qt::AlignHCenter);
}

QString BlocPin::nume() const
{
    return m_titlu->text();
}

#include "moc_blocpin.cpp"
