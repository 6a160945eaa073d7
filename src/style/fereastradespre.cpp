#include "style/fereastradespre.h"

#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

// The maker's copyright line, set by the build.
#ifndef CORVALINA_DREPTURI
#define CORVALINA_DREPTURI ""
#endif

namespace {

// The text is taken literally, so markup characters in a name or version are shown and not
// interpreted. The colour goes into the label's own palette, which overrides the one inherited
// from the dialog. The parent owns the label.
QLabel *randDespre(const QString &text, const QString &nume, const QFont &font, const QColor &culoare, QWidget *parinte)
{
    auto *l = new QLabel(text, parinte);
    l->setObjectName(nume);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignHCenter);
    l->setWordWrap(true);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, culoare);
    l->setPalette(p);
    return l;
}

} // namespace

FereastraDespre::FereastraDespre(const QString &nume, const QString &versiune, bool demo, QWidget *parinte)
    : QDialog(parinte)
{
    setObjectName(QStringLiteral("fereastraDespre"));
    setWindowTitle(QStringLiteral("Despre %1").arg(nume));
    setPalette(Tema::paletaIntunecata(palette()));
    setAutoFillBackground(true);
    // With side margins of 28 this leaves 380 - 56 = 324 pixels for a line before it wraps; only
    // the height follows the content.
    setFixedWidth(380);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(28, 28, 28, 20);
    l->setSpacing(8);
    auto *iconita = new QLabel(this);
    iconita->setObjectName(QStringLiteral("iconita"));
    iconita->setPixmap(pictogramaAplicatiei(96, devicePixelRatioF()));
    iconita->setFixedSize(96, 96);
    l->addWidget(iconita, 0, Qt::AlignHCenter);
    l->addSpacing(6);
    const QColor stins = Tema::textSecundar().rezolva(true);
    l->addWidget(randDespre(nume, QStringLiteral("nume"), fontAfacad(24, QFont::DemiBold), hartie(), this));
    l->addWidget(randDespre(QStringLiteral("Versiunea %1").arg(versiune), QStringLiteral("versiune"), fontAfacad(14), stins, this));
    if (demo)
        l->addWidget(randDespre(textDemo(), QStringLiteral("demo"), fontAfacad(14, QFont::DemiBold), portocaliuAccent(), this));
    l->addSpacing(6);
    l->addWidget(randDespre(drepturi(), QStringLiteral("drepturi"), fontAfacad(12), stins, this));
    l->addSpacing(10);
    auto *bine = new QPushButton(QStringLiteral("Bine"), this);
    bine->setDefault(true);
    connect(bine, &QPushButton::clicked, this, &QDialog::accept);
    l->addWidget(bine, 0, Qt::AlignHCenter);
    // Comes last, when the labels and the button already exist under the dialog.
    StilGrafit::aplica(this);
}

QString FereastraDespre::drepturi()
{
    // The macro is a narrow literal, so the build has to pass it as UTF-8 for signs such as © to
    // come out right.
    return QString::fromUtf8(CORVALINA_DREPTURI);
}

QString FereastraDespre::textDemo()
{
    return QStringLiteral("Versiunea demo: firme de probă, nimic nu pleacă pe internet.");
}

// Returns null when no label bears the name, as for "demo" in a dialog built with `demo` false.
QLabel *FereastraDespre::eticheta(const QString &nume) const
{
    return findChild<QLabel *>(nume);
}

#include "moc_fereastradespre.cpp"
