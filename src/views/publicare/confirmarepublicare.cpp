/*
 * Builds a fixed-size modal dialog that asks whether to publish, worded by the draft's media type,
 * with one button that rejects it.
 */
#include "views/publicare/confirmarepublicare.h"

#include "editor/schitapostare.h"
#include "model/firma.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

// Both references are only read here and not kept. The title label starts without a parent; adding
// it to the layout installed on this dialog hands it over.
ConfirmarePublicare::ConfirmarePublicare(Firma &firma, SchitaPostare &schita, QWidget *parinte)
    : QDialog(parinte)
    , m_titlu(new QLabel(titlu(schita)))
{
    setModal(true);
    setWindowTitle(firma.nume());
    setFixedSize(680, 720);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(36, 36, 36, 36);
    l->setSpacing(24);
    m_titlu->setTextFormat(Qt::PlainText);
    QFont f = fontAfacad(28, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_titlu->setFont(f);
    l->addWidget(m_titlu);
    l->addStretch();
    auto *bara = new QHBoxLayout;
    bara->addStretch();
    auto *inchide = new QPushButton(QStringLiteral("Închide"));
    // As the default button it also answers Enter, with the same rejected result as Escape.
    inchide->setDefault(true);
    connect(inchide, &QPushButton::clicked, this, &QDialog::reject);
    bara->addWidget(inchide);
    l->addLayout(bara);
}

QString ConfirmarePublicare::titlu(const SchitaPostare &schita)
{
    return schita.tip() == TipMedia::video ? QStringLiteral("Publici filmul?") : QStringLiteral("Publici postarea?");
}
