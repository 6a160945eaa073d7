/*
 * Builds the editor's action column and keeps it in step with the draft and with the state held by
 * PostariMacheta. The constructor creates the widgets once; after that a single slot,
 * reimprospateaza(), shows, hides, fills and recolours them from the current state. User actions
 * travel the other way: a click or a picked moment calls the screen's methods or the draft's
 * setters, and change signals from those two bring the refresh back. Each refresh ends by opening
 * at most one pending question, whose answer clears its flag and then starts the step that was
 * waiting for it.
 */
#include "editor/views/baraactiuni.h"

#include "editor/fluxurieditor.h"
#include "editor/schitapostare.h"
#include "editor/views/butonpublica.h"
#include "editor/views/campuritext.h"
#include "editor/views/postarimacheta.h"
#include "model/firma.h"
#include "scheduling/plecareretele.h"
#include "style/alegereziora.h"
#include "style/baraalegere.h"
#include "style/casetacamp.h"
#include "style/intrebare.h"
#include "style/luminacontur.h"
#include "style/rosueroare.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMetaProperty>
#include <QProgressBar>
#include <QPushButton>

namespace {

QLabel *textMutBaraActiuni(QColor culoare)
{
    auto *e = new QLabel;
    // Fixed to plain text because messages are shown as written; with automatic detection, text
    // that looks like markup would be rendered as rich text.
    e->setTextFormat(Qt::PlainText);
    e->setWordWrap(true);
    QFont f = e->font();
    f.setPixelSize(13);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    e->setFont(f);
    QPalette paleta = e->palette();
    paleta.setColor(QPalette::WindowText, culoare);
    e->setPalette(paleta);
    return e;
}

QProgressBar *progresMicBaraActiuni()
{
    auto *p = new QProgressBar;
    // A range of 0 to 0 makes the bar a busy indicator that moves without showing a percentage.
    p->setRange(0, 0);
    p->setTextVisible(false);
    p->setFixedSize(48, 6);
    return p;
}

void coloreazaTextBaraActiuni(QWidget *w, QPalette::ColorRole rol, const QColor &culoare)
{
    // Works on a copy of the widget's own palette, so the roles other than `rol` keep their
    // colours.
    QPalette paleta = w->palette();
    paleta.setColor(rol, culoare);
    w->setPalette(paleta);
}

// A menu is a window of its own and does not take the scheme of the bar that opened it; every role
// is marked as set so the whole palette carries over.
QPalette paletaMeniuBaraActiuni(QPalette paleta)
{
    paleta.setResolveMask(~QPalette::ResolveMask(0));
    return paleta;
}

} // namespace

// The pointers that have no default in the header get their value only here, so reimprospateaza()
// may run only after the whole column is built. That is why the connections that reach it, and the
// first call to it, come last. The column keeps a reference to `macheta`, which must outlive it.
BaraActiuni::BaraActiuni(PostariMacheta &macheta, QWidget *parinte)
    : QWidget(parinte)
    , m_macheta(macheta)
{
    SchitaPostare &schita = macheta.schita();
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 12);
    l->setSpacing(22);

    auto *retele = new QWidget;
    auto *lr = new QVBoxLayout(retele);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->setSpacing(2);
    for (Retea retea : reteleDisponibile()) {
        // The row gets a snapshot of its data and a callback that holds its network by value. It
        // is also kept in m_randuri, where each refresh finds it by network and hands it a new
        // snapshot.
        auto *r = new RandRetea(dateRand(macheta, retea), [this, retea] { m_macheta.comutaReteaua(retea); });
        r->setObjectName(QStringLiteral("rand_") + rawValue(retea));
        m_randuri.insert(retea, r);
        lr->addWidget(r);
    }
    l->addWidget(retele);

    // `schita` is a local reference, but capturing it by reference binds the draft itself, so
    // these lambdas stay valid after the constructor returns, for as long as the draft lives.
    m_mod = new BaraAlegere<ModPublicare>(
        {{ModPublicare::acum, QStringLiteral("Publică")},
         {ModPublicare::programat, QStringLiteral("Programează")},
         {ModPublicare::campanie, QStringLiteral("În campanie")}},
        Legatura<ModPublicare>{[&schita] { return schita.mod(); }, [&schita](const ModPublicare &m) { schita.setMod(m); }});
    m_mod->setAccessibleName(QStringLiteral("Ce face butonul"));
    l->addWidget(m_mod);

    m_ziOra = new QWidget;
    auto *lz = new QVBoxLayout(m_ziOra);
    lz->setContentsMargins(0, 0, 0, 0);
    lz->setSpacing(7);
    lz->addWidget(etichetaSectiune(QStringLiteral("ZIUA ȘI ORA")));
    // This picker and the one in the campaign section read and write the same moment of the draft,
    // so a time chosen in one mode is still there after switching to the other.
    m_alegereZiOra = new AlegereZiOra(
        Legatura<QDateTime>{[&schita] { return schita.cand(); }, [&schita](const QDateTime &c) { schita.setCand(c); }},
        QDateTime::currentDateTime(), false, false);
    lz->addWidget(m_alegereZiOra, 0, Qt::AlignLeft);
    // reimprospateaza() shows or hides this picker's section but does not refresh the picker, so
    // this connection is what tells it that the moment has changed.
    connect(&schita, &SchitaPostare::candChanged, m_alegereZiOra, &AlegereZiOra::reimprospateaza);
    l->addWidget(m_ziOra);

    // Creates m_campanie, so it has to run before the section is added to the layout.
    construiesteSectiuneaCampaniei();
    l->addWidget(m_campanie);

    m_publica = new ButonPublica(schita, [this] { m_macheta.actiuneButonPublica(); });
    m_publica->setObjectName(QStringLiteral("butonPublica"));
    l->addWidget(m_publica);

    m_randMesaj = new QWidget;
    m_randMesaj->setObjectName(QStringLiteral("mesajProgramare"));
    auto *lm = new QHBoxLayout(m_randMesaj);
    lm->setContentsMargins(0, 0, 0, 0);
    lm->setSpacing(8);
    m_progresMesaj = progresMicBaraActiuni();
    m_textMesaj = textMutBaraActiuni(Tema::textSecundar().rezolva(true));
    lm->addWidget(m_progresMesaj, 0, Qt::AlignVCenter);
    lm->addWidget(m_textMesaj, 1);
    l->addWidget(m_randMesaj);

    m_postareNoua = new QPushButton(QStringLiteral("Postare nouă"));
    m_postareNoua->setToolTip(QStringLiteral("Golește postarea; campania rămâne cum ai salvat-o ultima dată"));
    connect(m_postareNoua, &QPushButton::clicked, this, [this] { m_macheta.incepePostareNoua(); });
    l->addWidget(m_postareNoua, 0, Qt::AlignLeft);

    m_randSalvare = new QWidget;
    m_randSalvare->setObjectName(QStringLiteral("randSalvare"));
    auto *ls = new QVBoxLayout(m_randSalvare);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->setSpacing(8);
    m_salveaza = new QPushButton(QStringLiteral("Salvează în campanie"));
    connect(m_salveaza, &QPushButton::clicked, this, [this] { m_macheta.apasaSalveaza(); });
    ls->addWidget(m_salveaza, 0, Qt::AlignLeft);
    m_lumina = new LuminaContur(m_salveaza, 3.4);
    m_progresSalvare = progresMicBaraActiuni();
    ls->addWidget(m_progresSalvare);
    m_textSalvare = textMutBaraActiuni(Tema::textSecundar().rezolva(true));
    ls->addWidget(m_textSalvare);
    l->addWidget(m_randSalvare);
    l->addStretch();

    // Every observed field of the draft can change what the bar shows.
    const QMetaObject *mo = schita.metaObject();
    // The slot is looked up by its text signature. Renaming it without changing this string would
    // still compile, but indexOfSlot() would then return -1 and the draft's changes would no
    // longer reach the bar.
    const int slot = metaObject()->indexOfSlot("reimprospateaza()");
    // Starting at propertyOffset() leaves out the inherited properties, such as QObject's
    // objectName. A new draft property with a notify signal is picked up without touching this
    // code. Properties that share a signal connect once each, so one change may run the refresh
    // several times; it must stay repeatable.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (p.hasNotifySignal())
            QMetaObject::connect(&schita, p.notifySignalIndex(), this, slot);
    }
    connect(&macheta, &PostariMacheta::stareChanged, this, &BaraActiuni::reimprospateaza);
    reimprospateaza();
}

// Only reads the draft, so the constructor can call it before the row exists and every refresh can
// call it again.
RandRetea::Date BaraActiuni::dateRand(const PostariMacheta &macheta, Retea retea)
{
    const SchitaPostare &s = macheta.schita();
    RandRetea::Date d;
    d.retea = retea;
    d.ales = s.alese().contains(retea);
    // A reason is what dims the row: `stins` is true exactly when `motiv` has a value.
    d.motiv = s.motivFaraFilm(retea);
    d.stins = d.motiv.has_value();
    // Only YouTube gets this label, and only once a video draft really holds a video; in the other
    // cases `eticheta` keeps its default.
    if (retea == Retea::youtube && s.tip() == TipMedia::video && s.video())
        d.eticheta = s.esteShortYouTube() ? QStringLiteral("Short") : QStringLiteral("Video");
    // The aspect ratio is given only for a row that is not dimmed, and only when the draft has a
    // non-null picture to show.
    if (!d.stins) {
        const std::optional<QImage> imagine = s.imagineAratata();
        if (imagine && !imagine->isNull())
            d.format = eticheta(s.proportiaRetelei(retea));
    }
    return d;
}

// Creates the widgets for every state of the section at once: the note for an empty list, the
// campaign box, and the day with its text. reimprospateazaCampania() then decides which of them
// are visible.
void BaraActiuni::construiesteSectiuneaCampaniei()
{
    SchitaPostare &schita = m_macheta.schita();
    m_campanie = new QWidget;
    m_campanie->setObjectName(QStringLiteral("sectiuneCampanie"));
    auto *l = new QVBoxLayout(m_campanie);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(7);
    l->addWidget(etichetaSectiune(QStringLiteral("CAMPANIA")));

    m_faraCampanii = textMutBaraActiuni(Tema::textSecundar().rezolva(true));
    m_faraCampanii->setObjectName(QStringLiteral("faraCampanii"));
    m_faraCampanii->setText(
        QStringLiteral("Nicio campanie în derulare sau care urmează. O faci în Calendar, cu „Campanie nouă”."));
    l->addWidget(m_faraCampanii);

    // The label keeps to one line: a long name is cut with an ellipsis at the box's width.
    m_alegeCampania = new CasetaCamp([this] {
        const std::optional<Campanie> aleasa = m_macheta.campaniaAleasa();
        const QString text = aleasa ? aleasa->nume : QStringLiteral("Alege campania");
        // m_alegeCampania is still null while CasetaCamp's constructor runs, and a box that has
        // not been laid out may be too narrow to cut anything sensibly; in both cases the full
        // text is returned. A box 200 pixels wide cuts the name to 168.
        if (!m_alegeCampania || m_alegeCampania->width() <= 32)
            return text;
        return m_alegeCampania->fontMetrics().elidedText(text, Qt::ElideRight, m_alegeCampania->width() - 32);
    });
    m_alegeCampania->setObjectName(QStringLiteral("alegeCampania"));
    m_alegeCampania->setAccessibleName(QStringLiteral("Campania"));
    // Ignored makes the layout disregard the box's preferred width, so a long campaign name cannot
    // push the column wider.
    m_alegeCampania->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_meniuCampanii = new QMenu(m_alegeCampania);
    m_meniuCampanii->setObjectName(QStringLiteral("meniuCampanii"));
    connect(m_alegeCampania, &QAbstractButton::clicked, this, &BaraActiuni::deschideMeniulCampaniilor);
    l->addWidget(m_alegeCampania);

    m_ziCampanie = new QWidget;
    m_ziCampanie->setObjectName(QStringLiteral("ziCampanie"));
    auto *lz = new QVBoxLayout(m_ziCampanie);
    lz->setContentsMargins(0, 8, 0, 0);
    lz->setSpacing(7);
    lz->addWidget(etichetaSectiune(QStringLiteral("ZIUA ȘI ORA")));
    m_alegereZiCampanie = new AlegereZiOra(
        Legatura<QDateTime>{[&schita] { return schita.cand(); }, [&schita](const QDateTime &c) { schita.setCand(c); }},
        QDateTime::currentDateTime(), false, false);
    connect(&schita, &SchitaPostare::candChanged, m_alegereZiCampanie, &AlegereZiOra::reimprospateaza);
    lz->addWidget(m_alegereZiCampanie, 0, Qt::AlignLeft);
    m_textZiCampanie = textMutBaraActiuni(Tema::textSecundar().rezolva(true));
    m_textZiCampanie->setObjectName(QStringLiteral("textZiCampanie"));
    lz->addWidget(m_textZiCampanie);
    l->addWidget(m_ziCampanie);
}

// Called by reimprospateaza() only while the section is shown. The note and the campaign box
// exclude each other, and the day appears only once a campaign is chosen.
void BaraActiuni::reimprospateazaCampania()
{
    const bool oferite = !m_macheta.campaniiDeAles().isEmpty();
    m_faraCampanii->setVisible(!oferite);
    m_alegeCampania->setVisible(oferite);
    // The label comes from a callback, so the box has to be repainted to show a newly chosen
    // campaign.
    m_alegeCampania->update();
    // With nothing on offer, an earlier choice is disregarded and the day is hidden too.
    const std::optional<Campanie> aleasa = oferite ? m_macheta.campaniaAleasa() : std::nullopt;
    m_ziCampanie->setVisible(aleasa.has_value());
    if (!aleasa)
        return;
    const QDateTime acum = QDateTime::currentDateTime();
    const QDateTime inceput = calendarComun().inceputulZilei(aleasa->inceput);
    // The earliest moment on offer is the later of the campaign's first day and now. A campaign
    // that began three days ago starts from the present moment; one that begins in two days starts
    // from the beginning of that day.
    m_alegereZiCampanie->setMinim(std::max(inceput, acum));
    m_alegereZiCampanie->reimprospateaza();
    m_textZiCampanie->setText(m_macheta.textZiCampanie(*aleasa));
}

void BaraActiuni::deschideMeniulCampaniilor()
{
    // The menu object is kept and its entries are rebuilt at each opening, so the list matches
    // what is on offer at that moment.
    m_meniuCampanii->clear();
    for (const Campanie &c : m_macheta.campaniiDeAles()) {
        // A menu entry reads "&" as a shortcut mark; the name is shown as it is written.
        QString titlu = c.nume;
        titlu.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The campaign is captured by value, so the entry does not depend on the list it was read
        // from while the menu stays open.
        m_meniuCampanii->addAction(titlu, this, [this, c] { m_macheta.alegeCampania(c); });
    }
    m_meniuCampanii->setPalette(paletaMeniuBaraActiuni(palette()));
    // popup() returns at once, unlike exec(); the choice arrives later through the entry's action.
    // The menu opens at the box's lower left corner.
    m_meniuCampanii->popup(m_alegeCampania->mapToGlobal(QPoint(0, m_alegeCampania->height())));
}

QColor BaraActiuni::culoareSalvare(bool nesalvat)
{
    return nesalvat ? QColor(243, 161, 73) : QColor(237, 231, 220);
}

// Works everything out again from the current state instead of applying single changes, so it can
// run any number of times, whichever signal caused it.
void BaraActiuni::reimprospateaza()
{
    const SchitaPostare &s = m_macheta.schita();
    for (auto it = m_randuri.cbegin(); it != m_randuri.cend(); ++it)
        it.value()->seteaza(dateRand(m_macheta, it.key()));
    m_mod->reimprospateaza();

    // A draft opened from a campaign hides both sections with a day picker, whatever its mode, and
    // shows the saving row instead. For any other draft, `programat` shows the day and hour,
    // `campanie` shows the campaign section, and `acum` shows neither.
    const bool dinCampanie = s.dinCampanie().has_value();
    m_ziOra->setVisible(s.mod() == ModPublicare::programat && !dinCampanie);
    const bool campanie = s.mod() == ModPublicare::campanie && !dinCampanie;
    // Set first: the campaigns read may come back while this refresh is still running.
    const bool aparuta = campanie && !m_campanieVizibila;
    m_campanieVizibila = campanie;
    // The campaigns are read only when the section goes from hidden to shown, not at every
    // refresh. Leaving the mode and coming back reads them again.
    if (aparuta)
        m_macheta.citesteCampaniile();
    m_campanie->setVisible(campanie);
    if (campanie)
        reimprospateazaCampania();

    m_publica->setBlocatDeEditor(m_macheta.seProgrameaza());

    // While scheduling runs, its own text takes the place of any earlier message, and an earlier
    // failure no longer colours the line red. With neither a run nor a message, the row is hidden.
    const bool arataMesaj = m_macheta.seProgrameaza() || m_macheta.mesajProgramare();
    m_randMesaj->setVisible(arataMesaj);
    m_progresMesaj->setVisible(m_macheta.seProgrameaza());
    m_textMesaj->setText(m_macheta.seProgrameaza() ? QStringLiteral("Se programează…")
                                                    : m_macheta.mesajProgramare().value_or(QString()));
    // A failure or a refusal reads as it does in the publish sheet and the calendar.
    const bool esec = !m_macheta.seProgrameaza() && m_macheta.mesajProgramareEsec();
    coloreazaTextBaraActiuni(m_textMesaj, QPalette::WindowText,
                             esec ? Tema::rosuEroare() : Tema::textSecundar().rezolva(true));

    m_postareNoua->setVisible(s.areContinut());

    m_randSalvare->setVisible(dinCampanie);
    if (dinCampanie) {
        const bool nesalvat = s.areModificariNesalvate();
        coloreazaTextBaraActiuni(m_salveaza, QPalette::ButtonText, culoareSalvare(nesalvat));
        m_salveaza->setEnabled(!m_macheta.seSalveaza());
        // The glow marks unsaved changes that can be saved now, so it goes out while a save is
        // running and the button is disabled.
        m_lumina->setAprinsa(nesalvat && !m_macheta.seSalveaza());
        m_progresSalvare->setVisible(m_macheta.seSalveaza());
        // One status at a time, in this order: a running save shows only the progress bar, then
        // comes the warning about unsaved changes, then the last save's message. An edit made
        // after a save therefore replaces that message with the warning.
        if (m_macheta.seSalveaza()) {
            m_textSalvare->hide();
        } else if (nesalvat) {
            coloreazaTextBaraActiuni(m_textSalvare, QPalette::WindowText, culoareSalvare(true));
            m_textSalvare->setText(QStringLiteral("Ai modificări nesalvate."));
            m_textSalvare->show();
        } else if (m_macheta.salvare()) {
            coloreazaTextBaraActiuni(m_textSalvare, QPalette::WindowText, Tema::textSecundar().rezolva(true));
            m_textSalvare->setText(*m_macheta.salvare());
            m_textSalvare->show();
        } else {
            m_textSalvare->hide();
        }
    } else {
        // The hidden row keeps its other contents as they were; only the glow is put out, so it
        // does not stay lit for a button that is no longer shown.
        m_lumina->setAprinsa(false);
    }
    // Runs last, so the bar already shows the current state when a question opens over it.
    deschideIntrebarile();
}

// Prepares the question without showing it: the caller adds the buttons, connects `finished` and
// calls open(). The box deletes itself when closed, and since m_intrebare is a QPointer it also
// becomes null if the box is destroyed in some other way.
QMessageBox *BaraActiuni::intreaba(const QString &titlu, const QString &mesaj)
{
    // Names and texts inside come from files.
    auto *q = new Intrebare(window(), titlu, mesaj);
    q->setAttribute(Qt::WA_DeleteOnClose);
    q->setWindowModality(Qt::WindowModal);
    m_intrebare = q;
    return q;
}

// Opens the first pending question in a fixed order: confirming the schedule, the changed
// campaign, then the film. A question further down waits for a later refresh, since its flag stays
// set.
void BaraActiuni::deschideIntrebarile()
{
    // Refreshes keep coming while a question is open; without this check each of them would put
    // another box on top.
    if (m_intrebare)
        return;
    PostariMacheta &m = m_macheta;
    if (m.programareDeConfirmat()) {
        QMessageBox *q = intreaba(QStringLiteral("Programezi postarea?"), FluxuriEditor::mesajIntrebareProgramare(
                                                     m.schita(), PlecareRetele::conectate(m.firma().idSeif())));
        QPushButton *da = q->addButton(QStringLiteral("Programează"), QMessageBox::AcceptRole);
        q->addButton(QStringLiteral("Renunță"), QMessageBox::RejectRole);
        // Pressing Enter confirms the scheduling.
        q->setDefaultButton(da);
        connect(q, &QMessageBox::finished, this, [this, q, da] {
            // The answer is read first, then m_intrebare is emptied and the flag cleared, and only
            // then does the scheduling start. A refresh caused by that last step thus finds
            // neither an open question nor the old flag, and cannot ask the same thing again. Any
            // result other than `da` counts as a refusal.
            const bool programeaza = q->clickedButton() == da;
            m_intrebare = nullptr;
            m_macheta.setProgramareDeConfirmat(false);
            if (programeaza)
                m_macheta.programeaza();
        });
        q->open();
    } else if (m.intrebareCampanieSchimbata()) {
        QMessageBox *q = intreaba(
            QStringLiteral("Campania s-a schimbat între timp"),
            QStringLiteral("Fișierul campaniei a fost modificat în afara ferestrei după ce ai deschis postarea. "
                           "„Redeschide” arată postarea așa cum e acum în campanie (modificările de aici se pierd); "
                           "„Salvează peste” scrie ce vezi aici."));
        QPushButton *redeschide = q->addButton(QStringLiteral("Redeschide postarea din campanie"), QMessageBox::AcceptRole);
        QPushButton *peste = q->addButton(QStringLiteral("Salvează peste"), QMessageBox::DestructiveRole);
        q->addButton(QStringLiteral("Renunță"), QMessageBox::RejectRole);
        // Three outcomes: reopening loads the post from the campaign, overwriting goes on to
        // intreabaDespreFilm() instead of saving from here, and giving up only clears the flag.
        connect(q, &QMessageBox::finished, this, [this, q, redeschide, peste] {
            QAbstractButton *ales = q->clickedButton();
            // An answer may lead straight to the next question.
            m_intrebare = nullptr;
            m_macheta.setIntrebareCampanieSchimbata(false);
            if (ales == redeschide)
                m_macheta.redeschideDinCampanie();
            else if (ales == peste)
                m_macheta.intreabaDespreFilm();
        });
        q->open();
    } else if (m.intrebareFilm()) {
        QMessageBox *q = intreaba(QStringLiteral("Unde pleacă filmul de acum încolo?"),
                                  FluxuriEditor::mesajIntrebareFilm(m.schita()));
        QPushButton *doar = q->addButton(QStringLiteral("Doar la această postare"), QMessageBox::AcceptRole);
        QPushButton *toate = q->addButton(QStringLiteral("La toate postările care n-au plecat încă"), QMessageBox::AcceptRole);
        q->addButton(QStringLiteral("Renunță"), QMessageBox::RejectRole);
        // Both saving buttons have the same role, so the answer is told apart by comparing the
        // button itself. `false` limits the film to this post, `true` extends it to all posts that
        // have not left yet; giving up saves nothing.
        connect(q, &QMessageBox::finished, this, [this, q, doar, toate] {
            QAbstractButton *ales = q->clickedButton();
            // An answer may lead straight to the next question.
            m_intrebare = nullptr;
            m_macheta.setIntrebareFilm(false);
            if (ales == doar)
                m_macheta.salveazaInCampanie(false);
            else if (ales == toate)
                m_macheta.salveazaInCampanie(true);
        });
        q->open();
    }
}

#include "moc_baraactiuni.cpp"
