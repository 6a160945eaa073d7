#include "app/views/fereastrasetari.h"
#include "app/views/paginafirma.h"
#include "asteptaredetest.h"
#include "calendar/views/calendarcampanii.h"
#include "calendar/views/campanienoua.h"
#include "calendar/views/grilaluna.h"
#include "calendar/views/panoucampanie.h"
#include "capturi.h"
#include "editor/schitapostare.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "model/navigare.h"
#include "notifications/istoricnotificari.h"
#include "notifications/views/randnotificare.h"
#include "platform/setari.h"
#include "style/alegereziora.h"
#include "style/casetacamp.h"
#include "style/etichetapotrivita.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>

Q_DECLARE_METATYPE(ModPublicare)
Q_DECLARE_METATYPE(IstoricNotificari::Tip)

namespace {

// Names as long as real ones get: diacritics, emoji, forty characters.
const QString firmaLunga = QStringLiteral("Brutăria și Cofetăria Ștefănescu 🥐 Iași");
const QString campanieLunga = QStringLiteral("Crăciun în familie 🎄 cu cozonac și țuică");

// A text shown cut short on purpose: it ends in "…" and the whole text is its tooltip.
bool elidatCuSfat(const QString &text, const QWidget *w)
{
    return text.contains(QChar(0x2026)) && !w->toolTip().isEmpty();
}

QString descriere(const QWidget *w, const QString &text)
{
    return QStringLiteral("%1 „%2”").arg(QString::fromLatin1(w->metaObject()->className()), text);
}

// Where a label draws its text, in the label's coordinates; empty when it draws none.
QRect zonaText(const QLabel *l, QString &problema)
{
    const QString text = l->text();
    if (text.isEmpty() || !l->pixmap().isNull())
        return {};
    QRect loc = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (l->indent() > 0)
        loc.adjust(l->indent(), 0, 0, 0);
    const bool bogat = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QString simplu = text;
    if (bogat) {
        QTextDocument d;
        d.setHtml(text);
        simplu = d.toPlainText();
    }
    simplu.remove(QLatin1Char('&'));
    const QFontMetrics m(l->font());
    // This label draws its text smaller, or shortened with the whole text as its tooltip.
    const bool seStrange = dynamic_cast<const EtichetaPotrivita *>(l) != nullptr;
    if (l->wordWrap()) {
        // Wrapped where it may break, the widest line fits, and the lines it needs fit the height.
        const QRect asezat = m.boundingRect(QRect(0, 0, loc.width(), 100000), Qt::TextWordWrap, simplu);
        if (asezat.width() > loc.width() + 1 || l->heightForWidth(l->width()) > l->height() + 1)
            problema = QStringLiteral("%1 nu încape în %2x%3").arg(descriere(l, text)).arg(l->width()).arg(l->height());
        return loc;
    }
    int latime = 0;
    for (const QString &rand : simplu.split(QLatin1Char('\n')))
        latime = std::max(latime, m.horizontalAdvance(rand));
    const int inaltime = m.height() * int(simplu.count(QLatin1Char('\n')) + 1);
    if (!seStrange && !elidatCuSfat(text, l) && latime > loc.width() + 1)
        problema = QStringLiteral("%1 are nevoie de %2 px, are %3").arg(descriere(l, text)).arg(latime).arg(loc.width());
    return QStyle::alignedRect(l->layoutDirection(), l->alignment(), QSize(std::min(latime, loc.width()), std::min(inaltime, loc.height())), loc);
}

// The calendar's widgets and the notification cards are held to more than the texts: nothing of
// theirs may be cut.
bool tinutIntreg(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const CalendarCampanii *>(p) || qobject_cast<const RandNotificare *>(p))
            return true;
    return false;
}

// Every text of `radacina` that is cut or runs into another one, as sentences to read in a
// failure; none when all is whole.
QStringList textNeincaput(QWidget *radacina)
{
    QStringList probleme;
    struct Zona
    {
        const QWidget *w;
        QRect global;
        QString text;
    };
    QList<Zona> zone;
    for (QWidget *w : radacina->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(radacina) || w->visibleRegion().isEmpty() || w->width() <= 0)
            continue;
        // A field box draws its own text centred: narrower than it needs, it cuts both ends.
        if (auto *caseta = qobject_cast<CasetaCamp *>(w)) {
            const int vazut = caseta->visibleRegion().boundingRect().width();
            if (vazut + 1 < caseta->sizeHint().width())
                probleme << QStringLiteral("%1 are nevoie de %2 px, se vede pe %3")
                               .arg(descriere(caseta, caseta->textAfisat()))
                               .arg(caseta->sizeHint().width())
                               .arg(vazut);
        }
        QString problema;
        QRect zona;
        QString text;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            text = l->text();
            zona = zonaText(l, problema);
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            text = b->text();
            if (text.isEmpty())
                continue;
            zona = b->rect();
            if (!elidatCuSfat(text, b) && b->width() + 1 < b->sizeHint().width())
                problema = QStringLiteral("%1 are nevoie de %2 px, are %3")
                               .arg(descriere(b, text))
                               .arg(b->sizeHint().width())
                               .arg(b->width());
        }
        if (!problema.isEmpty())
            probleme << problema;
        // A text scrolled partly out of its view is drawn only inside it, as inside every parent.
        QRect global(w->mapTo(radacina, zona.topLeft()), zona.size());
        for (const QWidget *p = w->parentWidget(); p && p != radacina; p = p->parentWidget())
            global &= QRect(p->mapTo(radacina, QPoint()), p->size());
        if (zona.isValid() && global.isValid())
            zone.append({w, global, text});
    }
    for (QAbstractScrollArea *a : radacina->findChildren<QAbstractScrollArea *>()) {
        // A scroll area's view is covered by what it holds: its own visible region is empty.
        if (!a->isVisibleTo(radacina))
            continue;
        auto *derulare = qobject_cast<QScrollArea *>(a);
        const QWidget *continut = derulare ? derulare->widget() : nullptr;
        if (!continut)
            continue;
        // What cannot be scrolled to is cut: sideways past a view that never scrolls sideways, and
        // below one that shows no scroll bar.
        const QSize vedere = a->viewport()->size();
        if (a->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && continut->width() > vedere.width() + 1)
            probleme << QStringLiteral("%1 e mai lat (%2 px) decât zona lui, %3 px")
                            .arg(descriere(continut, a->objectName()))
                            .arg(continut->width())
                            .arg(vedere.width());
        // The calendar's lists show the bar whenever they hold more than they show.
        if (tinutIntreg(a) && a->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && continut->height() > vedere.height() + 1)
            probleme << QStringLiteral("%1 e mai înalt (%2 px) decât zona lui, %3 px, fără bară de derulare")
                            .arg(descriere(continut, a->objectName()))
                            .arg(continut->height())
                            .arg(vedere.height());
        if (a->horizontalScrollBar()->value() != 0)
            probleme << QStringLiteral("%1 e derulat în lateral").arg(descriere(a, a->objectName()));
    }
    for (QWidget *w : radacina->findChildren<QWidget *>()) {
        // A child that reaches past its parent is cut there; what a scroll area holds moves
        // under its view instead.
        QWidget *parinte = w->parentWidget();
        if (!parinte || w->isWindow() || !w->isVisibleTo(radacina) || !tinutIntreg(w)
            || qobject_cast<QAbstractScrollArea *>(parinte->parentWidget()))
            continue;
        // A widget of fixed height given less than it asks for is cut at its own edge.
        if (w->sizePolicy().verticalPolicy() == QSizePolicy::Fixed && !w->layout() && w->maximumHeight() >= w->sizeHint().height()
            && w->height() + 1 < w->sizeHint().height())
            probleme << QStringLiteral("%1 e strâns la %2 px din %3 în %4")
                            .arg(descriere(w, w->accessibleName()))
                            .arg(w->height())
                            .arg(w->sizeHint().height())
                            .arg(descriere(parinte, parinte->objectName()));
        if (!parinte->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
            probleme << QStringLiteral("%1 iese din %2: %3,%4 %5x%6 în %7x%8")
                            .arg(descriere(w, w->accessibleName()), descriere(parinte, parinte->objectName()))
                            .arg(w->x())
                            .arg(w->y())
                            .arg(w->width())
                            .arg(w->height())
                            .arg(parinte->width())
                            .arg(parinte->height());
    }
    for (QWidget *w : radacina->findChildren<QWidget *>()) {
        // A painted widget whose content follows its width: the lines it needs fit its height.
        if (!w->isVisibleTo(radacina) || w->visibleRegion().isEmpty() || qobject_cast<QLabel *>(w) || w->layout()
            || !w->hasHeightForWidth())
            continue;
        if (w->heightForWidth(w->width()) > w->height() + 1)
            probleme << QStringLiteral("%1 are nevoie de %2 px în înălțime, are %3")
                            .arg(descriere(w, w->accessibleName()))
                            .arg(w->heightForWidth(w->width()))
                            .arg(w->height());
    }
    for (qsizetype i = 0; i < zone.size(); ++i)
        for (qsizetype j = i + 1; j < zone.size(); ++j) {
            const Zona &a = zone[i];
            const Zona &b = zone[j];
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w))
                continue;
            const QRect comun = a.global.intersected(b.global);
            if (comun.width() > 2 && comun.height() > 2)
                probleme << QStringLiteral("%1 se suprapune cu %2").arg(descriere(a.w, a.text), descriere(b.w, b.text));
        }
    return probleme;
}

} // namespace

class TestTextInCape : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Firma> m_firma;
    Navigare m_navigare;

    std::unique_ptr<PaginaFirma> pagina(Sectiune &sectiune)
    {
        auto p = std::make_unique<PaginaFirma>(m_firma.get(), Legatura<Sectiune>::la(sectiune), MeniuCont{}, false,
                                               m_navigare);
        p->setPalette(Tema::paletaIntunecata(p->palette()));
        p->setAutoFillBackground(true);
        p->resize(1280, 819);
        p->show();
        return p;
    }

    static void verifica(QWidget *w, const QString &nume)
    {
        // A size that follows the width settles over a few turns of the loop, as on screen.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            w->grab();
        }
        Capturi::fa(w, QStringLiteral("text-") + nume);
        const QStringList probleme = textNeincaput(w);
        if (!probleme.isEmpty())
            QFAIL(qPrintable(nume + QStringLiteral(":\n  ") + probleme.join(QStringLiteral("\n  "))));
    }

    void scrieCampania(bool cuCampanie)
    {
        const QString folder = Foldere::subfolderFirma(Foldere::campanii, *m_firma);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (!cuCampanie)
            return;
        FisiereDeTest::scrieFisier(
            folder + QStringLiteral("/Craciun/campanie.json"),
            QStringLiteral(R"({"nume": "%1", "firma": "%2", "culoare": "portocaliu",
            "descriere": "Prăjituri de sărbători pentru toată familia 👩‍👩‍👧", "inceput": "2026-12-10", "sfarsit": "2026-12-24",
            "postari": [{"id": "p1", "data": "2026-12-16", "ora": "09:00", "titlu": "Turtă dulce cu glazură de lămâie 👍🏽",
                         "text": "Vino la brutărie 🇷🇴", "retele": ["facebook", "instagram", "tiktok", "linkedin", "threads", "googleBusiness"]},
                        {"id": "p2", "data": "2026-12-16", "ora": "12:30", "titlu": "Colinde și cozonac 🇷🇴", "retele": ["facebook"]},
                        {"id": "p3", "data": "2026-12-18", "ora": "18:30", "titlu": "Cozonac cu nucă și rahat",
                         "retele": ["instagram", "pinterest", "telegram"]}]})")
                .arg(campanieLunga, firmaLunga)
                .toUtf8());
    }

    // The demo business's campaigns, one post scheduled from the editor into January's direct
    // posts (a second band over the January weeks), and a card whose title takes two lines.
    void scrieDemo()
    {
        const QString folder = Foldere::subfolderFirma(Foldere::campanii, *m_firma);
        QDir(folder).removeRecursively();
        const QString sursa = QFINDTESTDATA("../../resources/demo/Folder principal/Cafeneaua Boabe Bune/Campanii");
        // The demo's campaigns name their business: here it is the long-named one.
        for (const QString &copie : FisiereDeTest::copiaza(sursa, folder))
            if (copie.endsWith(QLatin1String("/campanie.json")))
                FisiereDeTest::scrieFisier(copie, QString::fromUtf8(FisiereDeTest::continut(copie))
                                                      .replace(QStringLiteral("Cafeneaua Boabe Bune"), firmaLunga)
                                                      .toUtf8());
        FisiereDeTest::scrieFisier(
            folder + QStringLiteral("/Postari directe 2027-01/campanie.json"),
            QStringLiteral(R"({"nume": "Postări directe · ianuarie 2027", "firma": "%1", "culoare": "verde",
            "inceput": "2027-01-01", "sfarsit": "2027-01-31",
            "postari": [{"id": "d1", "data": "2027-01-05", "ora": "08:30", "titlu": "Tort de ciocolată fără zahăr 🍫", "retele": ["facebook"]},
                        {"id": "d2", "data": "2027-01-12", "ora": "09:00", "titlu": "Tort cu mere și scorțișoară 🇷🇴",
                         "retele": ["facebook", "instagram", "linkedin", "threads", "googleBusiness", "tiktok", "telegram"]},
                        {"id": "d3", "data": "2027-01-15", "ora": "10:00", "titlu": "Cafea 👩‍🍳", "retele": ["facebook"]},
                        {"id": "d4", "data": "2026-12-14", "ora": "11:00",
                         "titlu": "Prăjitura săptămânii cu nucă, miere și 👍🏽 de la bunica", "retele": ["facebook", "instagram", "tiktok"]}]})")
                .arg(firmaLunga)
                .toUtf8());
    }

    // Every day with posts shows a pill or "+N" whole inside its cell, and each pill the
    // beginning of its title.
    static void verificaLuna(CalendarCampanii *c, const QString &nume)
    {
        GrilaLuna *g = c->grila();
        QHash<QDate, int> postari;
        for (const Campanie &campanie : c->stare()->campaniiVizibile())
            for (const PostareCampanie &p : campanie.postari)
                ++postari[p.data];
        QHash<QDate, QRectF> zile;
        QHash<QDate, int> aratate;
        const QList<GrilaLuna::Tinta> tinte = g->tinte();
        for (const GrilaLuna::Tinta &t : tinte)
            if (t.tip == GrilaLuna::Tinta::Tip::zi)
                zile.insert(t.zi, t.cadru);
        for (const GrilaLuna::Tinta &t : tinte) {
            if (t.tip != GrilaLuna::Tinta::Tip::pastila && t.tip != GrilaLuna::Tinta::Tip::preaMulte)
                continue;
            QVERIFY2(zile.value(t.zi).contains(t.cadru), qPrintable(nume + u' ' + t.zi.toString(Qt::ISODate)));
            ++aratate[t.zi];
            if (t.tip != GrilaLuna::Tinta::Tip::pastila || t.postare->titlu.isEmpty())
                continue;
            const QString text = g->textAfisat(t);
            QVERIFY2(text.contains(t.postare->titlu.left(1)), qPrintable(nume + QStringLiteral(": „") + text + QStringLiteral("”")));
        }
        for (auto it = postari.cbegin(); it != postari.cend(); ++it)
            if (zile.contains(it.key()))
                QVERIFY2(aratate.value(it.key()) > 0, qPrintable(nume + QStringLiteral(": nimic pe ") + it.key().toString(Qt::ISODate)));
    }

    static CalendarCampanii *calendar(QWidget *p)
    {
        auto *c = p->findChild<CalendarCampanii *>();
        if (c) {
            c->stare()->setAzi([] { return QDate(2026, 12, 16); });
            c->stare()->mergiAzi();
            asteapta(c->stare()->reincarca());
            QCoreApplication::processEvents();
        }
        return c;
    }

private slots:
    void initTestCase()
    {
        StilGrafit::instaleaza();
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_dir.path());
        m_firma = std::make_unique<Firma>(firmaLunga, QSet<Retea>{Retea::facebook, Retea::instagram, Retea::tiktok,
                                                                    Retea::linkedin, Retea::googleBusiness, Retea::threads});
        Foldere::pregatesteFolderFirma(*m_firma);
    }

    void sectiunile_data()
    {
        QTest::addColumn<Sectiune>("sectiune");
        for (const Sectiune s : toateSectiunile())
            QTest::newRow(qPrintable(rawValue(s))) << s;
    }
    void sectiunile()
    {
        QFETCH(Sectiune, sectiune);
        scrieCampania(true);
        auto p = pagina(sectiune);
        calendar(p.get());
        verifica(p.get(), rawValue(sectiune));
    }

    void editorul_data()
    {
        QTest::addColumn<ModPublicare>("mod");
        QTest::addColumn<std::optional<Retea>>("inEditare");
        QTest::newRow("publica") << ModPublicare::acum << std::optional<Retea>();
        QTest::newRow("programeaza") << ModPublicare::programat << std::optional<Retea>();
        QTest::newRow("in campanie") << ModPublicare::campanie << std::optional<Retea>();
        QTest::newRow("editare instagram") << ModPublicare::acum << std::optional(Retea::instagram);
    }
    void editorul()
    {
        QFETCH(ModPublicare, mod);
        QFETCH(std::optional<Retea>, inEditare);
        scrieCampania(true);
        Sectiune sectiune = Sectiune::postari;
        auto p = pagina(sectiune);
        p->schita().setTitlu(QStringLiteral("Cozonac cu nucă și rahat 🇷🇴"));
        p->schita().setMod(mod);
        p->schita().schimbaInEditare(inEditare);
        verifica(p.get(), QStringLiteral("editor-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    void calendarul_data()
    {
        QTest::addColumn<bool>("cuCampanie");
        QTest::addColumn<QString>("vedere");
        for (const bool cu : {true, false})
            for (const char *v : {"zi", "saptamana", "luna"})
                QTest::addRow("%s %s", cu ? "cu campanie" : "fara campanie", v) << cu << QString::fromLatin1(v);
    }
    void calendarul()
    {
        QFETCH(bool, cuCampanie);
        QFETCH(QString, vedere);
        scrieCampania(cuCampanie);
        Sectiune sectiune = Sectiune::calendar;
        auto p = pagina(sectiune);
        CalendarCampanii *c = calendar(p.get());
        QVERIFY(c);
        c->stare()->setVedere(vedere);
        verifica(p.get(), QStringLiteral("calendar-%1-%2").arg(vedere).arg(cuCampanie));
    }

    void calendarulDemo_data()
    {
        QTest::addColumn<QString>("vedere");
        QTest::addColumn<QDate>("zi");
        QTest::newRow("luna ianuarie, doua benzi") << u"luna"_qs << QDate(2027, 1, 5);
        QTest::newRow("luna decembrie") << u"luna"_qs << QDate(2026, 12, 16);
        QTest::newRow("saptamana 14 decembrie") << u"saptamana"_qs << QDate(2026, 12, 14);
        QTest::newRow("saptamana 12 ianuarie") << u"saptamana"_qs << QDate(2027, 1, 12);
        QTest::newRow("ziua 12 ianuarie") << u"zi"_qs << QDate(2027, 1, 12);
        QTest::newRow("ziua 14 decembrie") << u"zi"_qs << QDate(2026, 12, 14);
    }
    void calendarulDemo()
    {
        QFETCH(QString, vedere);
        QFETCH(QDate, zi);
        scrieDemo();
        Sectiune sectiune = Sectiune::calendar;
        auto p = pagina(sectiune);
        CalendarCampanii *c = calendar(p.get());
        QVERIFY(c);
        c->stare()->setVedere(vedere);
        c->stare()->setZi(zi);
        c->stare()->setLuna(QDate(zi.year(), zi.month(), 1));
        QCoreApplication::processEvents();
        const QString nume = QStringLiteral("calendar-demo-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        if (vedere == u"luna")
            verificaLuna(c, nume);
        verifica(p.get(), nume);
    }

    // The sheet's fields with the longest day text there is: the longest weekday and month names,
    // two digits and a year, since the period ends in another year than the present one.
    void campanieNoua()
    {
        scrieCampania(true);
        CampanieNoua foaie(*m_firma, [](const QString &) {});
        foaie.setPalette(Tema::paletaIntunecata(foaie.palette()));
        foaie.show();
        QCoreApplication::processEvents();
        foaie.alegereSfarsit()->casetaZi()->click();
        QCalendarWidget *luna = foaie.alegereSfarsit()->calendar();
        QVERIFY(luna);
        emit luna->clicked(QDate(2099, 9, 30));
        QCOMPARE(foaie.alegereSfarsit()->casetaZi()->textAfisat(), QStringLiteral("miercuri, 30 septembrie 2099"));
        verifica(&foaie, QStringLiteral("campanie-noua"));
    }

    // A job's notice with a chip for each network it went to, alone or under a body of two lines.
    void notificareCuRetele_data()
    {
        QTest::addColumn<IstoricNotificari::Tip>("tip");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("corp");
        QTest::addColumn<QStringList>("retele");
        QTest::newRow("publicat") << IstoricNotificari::Tip::publicat
                                  << QStringLiteral("A plecat: „Turtă dulce cu glazură de lămâie, nuci din Vrancea și miere de salcâm de la bunica 👍🏽”")
                                  << QStringLiteral("A plecat pe Facebook, Instagram, LinkedIn, Threads și Google.")
                                  << QStringList{u"facebook"_qs, u"instagram"_qs, u"linkedin"_qs, u"threads"_qs,
                                                 u"googleBusiness"_qs, u"Instagram Story"_qs, u"-tiktok"_qs};
        QTest::newRow("parțial, două rânduri") << IstoricNotificari::Tip::partial
                                               << QStringLiteral("Nu a plecat peste tot: „Lumina de dimineață 🇷🇴”")
                                               << QStringLiteral("Se reîncearcă în 10 minute:\nLinkedIn: conexiunea a expirat.")
                                               << QStringList{u"facebook"_qs, u"instagram"_qs, u"-linkedin"_qs};
    }
    void notificareCuRetele()
    {
        QFETCH(IstoricNotificari::Tip, tip);
        QFETCH(QString, titlu);
        QFETCH(QString, corp);
        QFETCH(QStringList, retele);
        IstoricNotificari::comun().stergeIstoricul(m_firma->idSeif());
        IstoricNotificari::Element e;
        e.id = QStringLiteral("job-1|") + QString::number(int(tip));
        // An hour before the history's own now: it keeps no notice older than 90 days.
        e.data = IstoricNotificari::comun().acum().addSecs(-3600);
        e.tip = tip;
        e.titlu = titlu;
        e.corp = corp;
        e.firma = m_firma->idSeif();
        e.deschide = QStringLiteral("calendar");
        // A leading "-" marks a network it did not go to; a story is the network's post of its kind.
        for (QString retea : retele) {
            const bool plecat = !retea.startsWith(u'-');
            retea.remove(u'-');
            const QString cheie = retea.startsWith(u"Instagram") ? u"instagram"_qs : retea;
            e.linkuri.append({retea, plecat ? std::optional(QStringLiteral("https://exemplu.ro/p/1")) : std::nullopt, cheie, plecat});
        }
        IstoricNotificari::comun().adauga(e);
        // Older notices below it fill the list past the window.
        for (int i = 1; i <= 5; ++i) {
            IstoricNotificari::Element vechi;
            vechi.id = QStringLiteral("vechi-%1").arg(i);
            vechi.data = IstoricNotificari::comun().acum().addDays(-i);
            vechi.tip = IstoricNotificari::Tip::expira;
            vechi.titlu = QStringLiteral("LinkedIn expiră pe 24 decembrie");
            vechi.corp = QStringLiteral("Conectează din nou din Setări → Rețele, ca postările să plece și după această dată 👩‍🍳.");
            vechi.firma = m_firma->idSeif();
            vechi.deschide = QStringLiteral("setari");
            IstoricNotificari::comun().adauga(vechi);
        }
        Sectiune sectiune = Sectiune::notificari;
        auto p = pagina(sectiune);
        QVERIFY(p->findChild<RandNotificare *>());
        verifica(p.get(), QStringLiteral("notificare-retele-") + QString::number(int(tip)));
    }

    void fereastraSetarilor()
    {
        FereastraSetari f;
        f.setPalette(Tema::paletaIntunecata(f.palette()));
        f.show();
        verifica(&f, QStringLiteral("setari-aplicatie"));
    }

    void paginaCampaniei()
    {
        scrieCampania(true);
        Sectiune sectiune = Sectiune::calendar;
        auto p = pagina(sectiune);
        CalendarCampanii *c = calendar(p.get());
        QVERIFY(c);
        QVERIFY(!c->stare()->stare()->campanii().isEmpty());
        c->stare()->setDeschisa(c->stare()->stare()->campanii().first().folder);
        verifica(p.get(), QStringLiteral("campanie"));
    }

    // A post chosen in the month grid: the campaign's weeks and its panel share the height under
    // the weekday titles, at a small window and a larger one, for a campaign over five weeks and
    // for one whose weeks carry two bands and so grow taller.
    void campaniaAleasaInLuna_data()
    {
        QTest::addColumn<QSize>("marime");
        QTest::addColumn<QString>("campanie");
        QTest::addColumn<QDate>("luna");
        for (const QSize m : {QSize(1280, 819), QSize(1600, 1000)}) {
            QTest::addRow("craciun %dx%d", m.width(), m.height()) << m << u"Crăciun la Boabe Bune"_qs << QDate(2026, 12, 1);
            QTest::addRow("doua benzi %dx%d", m.width(), m.height()) << m << u"Postări directe · ianuarie 2027"_qs << QDate(2027, 1, 1);
        }
    }
    void campaniaAleasaInLuna()
    {
        QFETCH(QSize, marime);
        QFETCH(QString, campanie);
        QFETCH(QDate, luna);
        scrieDemo();
        Sectiune sectiune = Sectiune::calendar;
        auto p = pagina(sectiune);
        p->resize(marime);
        CalendarCampanii *c = calendar(p.get());
        QVERIFY(c);
        c->stare()->setVedere(u"luna"_qs);
        c->stare()->setLuna(luna);
        std::optional<Campanie> aleasa;
        for (const Campanie &k : c->stare()->stare()->campanii())
            if (k.nume == campanie)
                aleasa = k;
        QVERIFY(aleasa && !aleasa->postari.isEmpty());
        c->stare()->alegePostarea(aleasa->postari.last(), *aleasa);
        QCoreApplication::processEvents();
        PanouCampanie *panou = c->panouAles();
        QVERIFY(panou->isVisible());
        verifica(p.get(), QStringLiteral("calendar-aleasa-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        // The weeks and the panel lie one above the other, and the panel is in view.
        const auto global = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint()), w->size()); };
        const QRect grila = global(c->derulareGrila());
        QVERIFY2(!grila.intersects(global(panou)),
                 qPrintable(QDebug::toString(grila) + QStringLiteral(" / ") + QDebug::toString(global(panou))));
        QVERIFY(global(c).contains(global(panou)));
    }
};

CORVALINA_TEST_MAIN(TestTextInCape)
#include "tst_textincape.moc"
