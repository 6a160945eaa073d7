/*
 * Shows a business's campaign posts as cards and lets the user schedule them. A refresh awaits
 * first the campaigns and then the server's jobs, adds the deferred entries, and builds the whole
 * list again; each card finds its job by an identifier derived from the campaign folder and the
 * post. Scheduling awaits the sending of the accounts, then the job itself, and asks for a refresh
 * on success and failure alike. Reading and sending go through the service functions given at
 * construction. The coroutines check a guard after their awaits, because the widget may be gone by
 * then.
 */
#include "app/views/calendarprovizoriu.h"

#include "app/sectiune.h"
#include "app/views/aspectprovizoriu.h"
#include "model/campanii.h"
#include "platform/eroare.h"
#include "platform/text.h"
#include "platform/timp.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>

#include <algorithm>

namespace {

QLabel *etichetaCalendarProvizoriu(const QString &text, const QFont &font, const QString &nume = {})
{
    // Created without a parent; the layout it ends up in gives it one.
    auto *e = new QLabel(text);
    // Titles come from campaign files and lines from the server: never read as markup.
    e->setTextFormat(Qt::PlainText);
    e->setWordWrap(true);
    e->setFont(font);
    if (!nume.isEmpty())
        e->setObjectName(nume);
    return e;
}

} // namespace

CalendarProvizoriu::Servicii CalendarProvizoriu::Servicii::aplicatiei()
{
    Servicii s;
    // Captures nothing, so the coroutine depends on no lambda object staying alive. It has no
    // co_await either, so the whole scan is done before the task comes back to the caller.
    s.campanii = []() -> QCoro::Task<QList<Campanie>> {
        // The roots come from the business store, which lives on this thread; the scan itself
        // spreads its folders over threads of its own.
        const QList<Campanie> campanii = Campanii::citesteToate().first;
        co_return campanii;
    };
    s.citesteProgramari = &Programare::citesteProgramari;
    s.amanate = &PostariAmanate::citeste;
    s.trimiteConturile = &Programare::trimiteConturile;
    s.programeaza = &Programare::programeazaPostarea;
    return s;
}

CalendarProvizoriu::CalendarProvizoriu(QUuid idSeif, QString numeFirma, Servicii servicii, QWidget *parinte)
    : QWidget(parinte)
    , m_idSeif(idSeif)
    , m_numeFirma(std::move(numeFirma))
    , m_servicii(std::move(servicii))
{
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto *derulare = new QScrollArea;
    derulare->setWidgetResizable(true);
    derulare->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget;
    // construieste() empties and refills this layout; the frame around it stays for the widget's
    // whole life.
    m_lista = new QVBoxLayout(interior);
    m_lista->setContentsMargins(0, 8, 8, 8);
    m_lista->setSpacing(10);
    derulare->setWidget(interior);
    exterior->addWidget(derulare);
}

void CalendarProvizoriu::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    // Each opening of the section reads the campaigns and the jobs again; a window brought back
    // from the task bar does not.
    if (!eveniment->spontaneous())
        reimprospateaza();
}

bool CalendarProvizoriu::aFirmei(const Campanie &campanie, const QString &numeFirma)
{
    return campanie.firma.isEmpty() || Text::cheieComparare(campanie.firma) == Text::cheieComparare(numeFirma);
}

std::optional<ProgramareServer> CalendarProvizoriu::programareaPostarii(const QString &id,
                                                                       const QList<ProgramareServer> &programari,
                                                                       const QList<PostariAmanate::Film> &amanate)
{
    // Only the first job with this id is considered. If it is cancelled, the search goes on to the
    // deferred films, so a post that has both shows the deferred entry.
    const auto job = std::find_if(programari.begin(), programari.end(),
                                  [&id](const ProgramareServer &p) { return p.id == id; });
    if (job != programari.end() && job->stare != QLatin1String("anulata"))
        return *job;
    const auto film = std::find_if(amanate.begin(), amanate.end(),
                                   [&id](const PostariAmanate::Film &f) { return f.id == id; });
    if (film == amanate.end())
        return std::nullopt;
    // Built locally in the shape of a server job, with just the id, the state and the time filled
    // in. The time is the film's moment less the server's window: if the window were 864000
    // seconds, a film due on 20 May at 10:00 would give 10 May at 10:00, held as milliseconds
    // since the epoch, which insigna() turns back into a date.
    ProgramareServer amanat;
    amanat.id = id;
    amanat.stare = QStringLiteral("amanat");
    amanat.cand = double(film->cand.addSecs(-Programare::fereastraSecunde).toMSecsSinceEpoch());
    return amanat;
}

QString CalendarProvizoriu::insigna(const ProgramareServer &programare)
{
    const QString &stare = programare.stare;
    // A missing dinJurnal counts as false, so such a finished job gets the second wording.
    if (stare == QLatin1String("gata"))
        return programare.dinJurnal.value_or(false) ? QStringLiteral("PUBLICAT") : QStringLiteral("PUBLICAT SINGUR");
    if (stare == QLatin1String("in_curs"))
        return QStringLiteral("SE PUBLICĂ ACUM");
    if (stare == QLatin1String("esuat"))
        return QStringLiteral("NU A PLECAT");
    if (stare == QLatin1String("amanat")) {
        // The day is taken in local time and the month is written out in Romanian: 10 May ends as
        // "SE PROGRAMEAZĂ PE 10 MAI".
        const QDate zi = QDateTime::fromMSecsSinceEpoch(qint64(programare.cand)).date();
        return QStringLiteral("SE PROGRAMEAZĂ PE ")
               + Timp::localeRomana().toString(zi, QStringLiteral("d MMMM")).toUpper();
    }
    // Whatever state was not matched above, an unknown one included, reads as scheduled while it
    // carries no errors and as being retried once it does.
    return programare.erori().isEmpty() ? QStringLiteral("PROGRAMAT") : QStringLiteral("SE REÎNCEARCĂ");
}

QString CalendarProvizoriu::momentAfisat(const PostareCampanie &postare)
{
    return Timp::localeRomana().toString(Programare::momentPostare(postare), QStringLiteral("dddd, d MMMM yyyy, HH:mm"));
}

QCoro::Task<> CalendarProvizoriu::reimprospateaza()
{
    // A call made during a running read is dropped, not queued, and emits nothing itself.
    if (m_incarca)
        co_return;
    m_incarca = true;
    QPointer<CalendarProvizoriu> paza(this);
    QList<Campanie> campanii;
    QList<ProgramareServer> programari;
    QString eroareCitire;
    try {
        const QList<Campanie> citite = co_await m_servicii.campanii();
        campanii = citite;
    } catch (const std::exception &e) {
        eroareCitire = textEroare(e);
    }
    if (!paza)
        co_return;
    // The server is asked only once the campaigns were read. A failure there leaves both lists
    // empty; a failure here keeps the campaigns, so their cards still appear under the error line.
    if (eroareCitire.isEmpty()) {
        try {
            const QUuid id = m_idSeif;
            const QList<ProgramareServer> citite = co_await m_servicii.citesteProgramari(id);
            programari = citite;
        } catch (const std::exception &e) {
            eroareCitire = textEroare(e);
        }
    }
    if (!paza)
        co_return;
    construieste(campanii, programari, m_servicii.amanate(), eroareCitire);
    // Cleared before the signal, so that a slot may ask for another reading at once.
    m_incarca = false;
    emit reimprospatat();
}

void CalendarProvizoriu::construieste(const QList<Campanie> &campanii, const QList<ProgramareServer> &programari,
                                      const QList<PostariAmanate::Film> &amanate, const QString &eroareCitire)
{
    // The list is rebuilt from inside a click on one of its buttons: the old cards go once that
    // click has returned.
    while (QLayoutItem *element = m_lista->takeAt(0)) {
        // takeAt() hands over the layout item alone, so widget and item are deleted separately.
        // The closing stretch is an item without a widget.
        if (QWidget *w = element->widget()) {
            // Until its deferred deletion the old card is still a child and can be found by name;
            // programeaza() passes over hidden cards.
            w->hide();
            w->deleteLater();
        }
        delete element;
    }
    const QFont text = AspectProvizoriu::sistem(13, QFont::Normal, 0);
    const QFont titlu = AspectProvizoriu::afacad(18, QFont::DemiBold);
    const QFont mic = AspectProvizoriu::sistem(11, QFont::DemiBold, 0.5);

    if (!eroareCitire.isEmpty())
        m_lista->addWidget(etichetaCalendarProvizoriu(eroareCitire, text, QStringLiteral("eroareCitire")));

    // Counts this business's posts alone, so the empty-list line also appears when only other
    // businesses have posts.
    int postari = 0;
    for (const Campanie &campanie : campanii) {
        if (!aFirmei(campanie, m_numeFirma))
            continue;
        for (const PostareCampanie &postare : campanie.postari) {
            ++postari;
            auto *card = new QFrame;
            card->setObjectName(QStringLiteral("postare"));
            card->setFrameShape(QFrame::StyledPanel);
            auto *l = new QVBoxLayout(card);
            const QString idJob = Programare::idProgramare(campanie.folder, postare.id);
            // Lets programeaza() look for the card of the same post after a rebuild, when pointers
            // to the old cards no longer serve.
            card->setProperty("idProgramare", idJob);
            const std::optional<ProgramareServer> job = programareaPostarii(idJob, programari, amanate);

            auto *sus = new QHBoxLayout;
            sus->addWidget(etichetaCalendarProvizoriu(momentAfisat(postare), text, QStringLiteral("moment")), 1);
            if (job)
                sus->addWidget(etichetaCalendarProvizoriu(insigna(*job), mic, QStringLiteral("insigna")));
            l->addLayout(sus);
            l->addWidget(etichetaCalendarProvizoriu(postare.titlu, titlu, QStringLiteral("titlu")));
            if (job) {
                for (const QString &linie : job->erori() + job->note())
                    l->addWidget(etichetaCalendarProvizoriu(linie, text, QStringLiteral("linie")));
            }
            auto *eroare = etichetaCalendarProvizoriu(QString(), text, QStringLiteral("eroare"));
            // Hidden explicitly, so it stays hidden when its card is shown, until programeaza()
            // puts a failure in it.
            eroare->hide();
            l->addWidget(eroare);

            auto *butoane = new QHBoxLayout;
            // A cancelled job counts as none, so its post can be scheduled again; a post without
            // media never gets the button.
            if (!job && postare.areMedia()) {
                auto *programeaza = new QPushButton(QStringLiteral("Programează postarea"));
                programeaza->setObjectName(QStringLiteral("programeaza"));
                // The post and campaign are captured as copies, because the loop's references do
                // not outlive the rebuild. The button is disabled before the work starts, so a
                // second click cannot start the same scheduling again.
                connect(programeaza, &QPushButton::clicked, this, [this, postare, campanie, programeaza] {
                    programeaza->setEnabled(false);
                    this->programeaza(postare, campanie);
                });
                butoane->addWidget(programeaza);
            }
            auto *deschide = new QPushButton(QStringLiteral("Deschide"));
            deschide->setObjectName(QStringLiteral("deschide"));
            const QString folder = campanie.folder;
            const QString id = postare.id;
            connect(deschide, &QPushButton::clicked, this, [this, folder, id] { emit deschidePostare(folder, id); });
            butoane->addWidget(deschide);
            butoane->addStretch();
            l->addLayout(butoane);
            m_lista->addWidget(card);
        }
    }
    if (postari == 0 && eroareCitire.isEmpty())
        m_lista->addWidget(etichetaCalendarProvizoriu(QStringLiteral("Nicio postare în campanii."), text));
    // Takes the leftover height, so that a few cards stay together at the top.
    m_lista->addStretch();
}

// The parameters are values on purpose: the coroutine outlives the click, and a refresh deletes
// the card whose connection holds the captured copies.
QCoro::Task<> CalendarProvizoriu::programeaza(PostareCampanie postare, Campanie campanie)
{
    QPointer<CalendarProvizoriu> paza(this);
    QString text;
    try {
        const QUuid id = m_idSeif;
        const bool storyAcum = false;
        // The accounts go first: if sending them throws, the post is not scheduled. The returned
        // problems and the later result are not shown; only an exception becomes text for the
        // card.
        const QStringList probleme = co_await m_servicii.trimiteConturile(id);
        Q_UNUSED(probleme);
        if (!paza)
            co_return;
        const bool trimisa = co_await m_servicii.programeaza(postare, campanie, id, storyAcum);
        Q_UNUSED(trimisa);
    } catch (const std::exception &e) {
        text = textEroare(e);
    }
    if (!paza)
        co_return;
    co_await reimprospateaza();
    if (!paza || text.isEmpty())
        co_return;
    // The list was built anew: the failure goes on the new card of the same post.
    const QString idCautat = Programare::idProgramare(campanie.folder, postare.id);
    const auto carduri = findChildren<QFrame *>(QStringLiteral("postare"));
    for (QFrame *card : carduri) {
        if (card->isHidden() || card->property("idProgramare").toString() != idCautat)
            continue;
        if (auto *e = card->findChild<QLabel *>(QStringLiteral("eroare"))) {
            e->setText(text);
            e->show();
        }
    }
}
