/*
 * Sends the replies asked for by a request file in a business folder and writes what became of
 * each one. verificaCereri goes through the businesses one after another, trateazaCererea chooses
 * which request file to serve, and trateazaFisierul takes it, decodes it and handles private
 * messages before comments and reviews. Both kinds use CacheComandaRaspuns, which finds the
 * targets in the folder's cache, fetches fresh data when one is absent and records each reply
 * sent. A reply goes out only with aprobat set and proba unset; proba runs the checks without
 * sending.
 */
#include "commands/comandaraspuns.h"

#include "engagement/comentarii.h"
#include "model/foldere.h"
#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "platform/timp.h"
#include "server/demo.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace {

// One flag for the whole process. verificaCereri tests it and then gives it to its Ocupat object,
// so both must get the same variable.
bool &ocupatRaspuns()
{
    static bool ocupat = false;
    return ocupat;
}

// The one answer for any request that cannot be used: unreadable file, too large, broken JSON or a
// malformed element.
const QString &formaRaspuns()
{
    static const QString forma = QStringLiteral(
        "Fișierul nu se poate citi. Forma: {\"raspunsuri\": [{\"retea\": \"facebook\", \"id\": \"…\", \"text\": \"…\", "
        "\"aprobat\": true}]}.");
    return forma;
}

QString textAprobare()
{
    return QStringLiteral("Lipsește \"aprobat\": true (%1 dă „da” pe textul exact). Nu s-a trimis nimic.")
        .arg(QString::fromUtf8(ComandaRaspuns::aprobatDe));
}

// A required text; none when missing, null or of another type.
std::optional<QString> textCerutRaspuns(const QJsonObject &o, const QString &cheie)
{
    // An empty string counts as present. It is refused later, with a message of its own on that
    // reply, instead of spoiling the whole request.
    const QJsonValue v = o.value(cheie);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// An optional value: absent and null count as none; `ok` turns false for another type.
std::optional<bool> logicOptionalRaspuns(const QJsonObject &o, const QString &cheie, bool &ok)
{
    // ok is only ever set to false, never back to true, so several calls can share one flag and a
    // single check at the end covers them.
    const QJsonValue v = o.value(cheie);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isBool()) {
        ok = false;
        return std::nullopt;
    }
    return v.toBool();
}

std::optional<ComandaRaspuns::Element> elementRaspuns(const QJsonValue &valoare)
{
    if (!valoare.isObject())
        return std::nullopt;
    const QJsonObject o = valoare.toObject();
    const auto retea = textCerutRaspuns(o, QStringLiteral("retea"));
    const auto id = textCerutRaspuns(o, QStringLiteral("id"));
    const auto text = textCerutRaspuns(o, QStringLiteral("text"));
    if (!retea || !id || !text)
        return std::nullopt;
    // A wrong type makes the whole element invalid instead of counting as false: "aprobat":
    // "true", written as a text, is refused. Absent or null flags become false, so an element
    // without them is not sent.
    bool ok = true;
    ComandaRaspuns::Element e;
    e.retea = *retea;
    e.id = *id;
    e.text = *text;
    e.aprobat = logicOptionalRaspuns(o, QStringLiteral("aprobat"), ok).value_or(false);
    e.proba = logicOptionalRaspuns(o, QStringLiteral("proba"), ok).value_or(false);
    // Any text is accepted as tip; absent or null keeps the default of Element, and another type
    // rejects the element.
    const QJsonValue tip = o.value(QStringLiteral("tip"));
    if (tip.isString())
        e.tip = tip.toString();
    else if (!tip.isUndefined() && !tip.isNull())
        ok = false;
    if (!ok)
        return std::nullopt;
    return e;
}

ComandaRaspuns::Stare inceputRaspuns(const ComandaRaspuns::Element &e)
{
    ComandaRaspuns::Stare s;
    s.retea = e.retea;
    s.id = e.id;
    // tip is set for private messages alone, so the answer for a comment or a review has no such
    // key.
    if (e.esteMesaj())
        s.tip = QStringLiteral("mesaj");
    s.proba = e.proba;
    return s;
}

// The entries of a cache of the business folder that a request names, by key. The cache is read,
// decoded and let go on a background thread: an agency's comments take seconds to decode and a
// good while to free, and the window would stand still meanwhile. The caches' writers read and
// write under the file's lock, so they too run there.
template<typename Instantaneu, typename Intrare>
struct CacheComandaRaspuns
{
    // Runs on the background thread, inside the work that reciteste hands over.
    std::function<Instantaneu(QString)> citeste;
    QString folder;
    QSet<QString> chei;
    // Tells which map of the snapshot to search, so that one template serves both the
    // conversations and the comments.
    QMap<QString, Intrare> Instantaneu::*harta;
    // Replaced whole by each reciteste. An iterator or reference into it does not outlive a call
    // to trimite, so callers copy the entry they work on.
    QMap<QString, Intrare> intrari;

    QCoro::Task<> reciteste()
    {
        // Captures copies and not this, so the background work shares no member of the struct with
        // the coroutine that waits for it.
        auto lucru = [citeste = citeste, folder = folder, chei = chei, harta = harta] {
            const Instantaneu instantaneu = citeste(folder);
            QMap<QString, Intrare> alese;
            // A key that the cache lacks is simply absent from the result; callers recognise a
            // missing target by that.
            for (const QString &cheie : chei) {
                if (const auto gasita = (instantaneu.*harta).constFind(cheie); gasita != (instantaneu.*harta).constEnd())
                    alese.insert(cheie, *gasita);
            }
            return alese;
        };
        intrari = co_await Film::inFundal(std::move(lucru));
    }

    // Reads the entries; when one is missing the cache is brought fresh from the network first. A
    // refresh that fails leaves its targets missing; the request is answered all the same.
    QCoro::Task<> citesteCuLipsa(std::function<QCoro::Task<Instantaneu>()> aduce,
                                 std::function<void(Instantaneu, QString)> salveaza)
    {
        QCoro::Task<> citire = reciteste();
        co_await std::move(citire);
        // With no keys this is true at once, so a request without private messages never causes a
        // network fetch for them.
        if (std::all_of(chei.cbegin(), chei.cend(), [this](const QString &c) { return intrari.contains(c); }))
            co_return;
        try {
            // The fresh snapshot is not used directly. It must be saved first, because the second
            // reading below takes its entries from the cache on disk.
            const Instantaneu proaspat = co_await aduce();
            auto scrie = [salveaza = std::move(salveaza), proaspat, folder = folder] { salveaza(proaspat, folder); };
            co_await Film::inFundal(std::move(scrie));
        } catch (const std::exception &) {
        }
        // Runs after a failed refresh too, and then gives whatever the cache holds at that moment.
        QCoro::Task<> recitire = reciteste();
        co_await std::move(recitire);
    }

    // Sends one reply. Once sent it is added to the cache under `cheie` and the entries are read
    // again, so that a later reply of the request sees it; a failure is the reply's error.
    template<typename Trimis>
    QCoro::Task<> trimite(ComandaRaspuns::Stare &stare, std::function<QCoro::Task<Trimis>()> trimitere,
                          std::function<void(Trimis, QString, QString)> adauga, QString cheie)
    {
        try {
            const Trimis trimis = co_await trimitere();
            // Set as soon as the reply is out, before the cache is touched. If recording it fails,
            // the answer shows trimis true together with an error, so the reader can tell that the
            // reply did leave.
            stare.trimis = true;
            stare.idRaspuns = trimis.id;
            auto scrie = [adauga = std::move(adauga), trimis, cheie = std::move(cheie), folder = folder] {
                adauga(trimis, cheie, folder);
            };
            co_await Film::inFundal(std::move(scrie));
            // stare is a reference that is still written to if this reading throws, so the caller
            // must keep it alive until the task ends; both callers await the task at once.
            QCoro::Task<> recitire = reciteste();
            co_await std::move(recitire);
        } catch (const std::exception &eroare) {
            stare.eroare = textEroare(eroare);
        }
    }
};

QSet<QString> cheiRaspuns(const QList<ComandaRaspuns::Element> &elemente)
{
    // A set, so two replies to the same target look it up only once.
    QSet<QString> chei;
    for (const ComandaRaspuns::Element &e : elemente)
        chei.insert(e.cheie());
    return chei;
}

} // namespace

std::optional<QList<ComandaRaspuns::Element>> ComandaRaspuns::decodeaza(const QByteArray &date)
{
    QJsonParseError eroare{};
    const QJsonDocument document = QJsonDocument::fromJson(date, &eroare);
    if (eroare.error != QJsonParseError::NoError)
        return std::nullopt;
    const QJsonObject radacina = document.object();
    // Two forms are accepted: an object with a list under "raspunsuri", or one reply as the
    // top-level object. Once the key is present its value must be an array; the other form is not
    // tried.
    if (document.isObject() && radacina.contains(QStringLiteral("raspunsuri"))) {
        const QJsonValue lista = radacina.value(QStringLiteral("raspunsuri"));
        if (!lista.isArray())
            return std::nullopt;
        QList<Element> elemente;
        for (const QJsonValue &v : lista.toArray()) {
            const std::optional<Element> e = elementRaspuns(v);
            // One bad element refuses the whole list, so no part of a half-understood request is
            // sent. An empty list is valid and gives an answer with no replies.
            if (!e)
                return std::nullopt;
            elemente.append(*e);
        }
        return elemente;
    }
    // One reply alone; a top-level array is no element.
    if (!document.isObject())
        return std::nullopt;
    const std::optional<Element> e = elementRaspuns(radacina);
    if (!e)
        return std::nullopt;
    return QList<Element>{*e};
}

QJsonObject ComandaRaspuns::Stare::json() const
{
    // proba and trimis are written for every reply, so a dry run that passed reads as proba true,
    // trimis false and no eroare.
    QJsonObject o{{QStringLiteral("retea"), retea},
                  {QStringLiteral("id"), id},
                  {QStringLiteral("proba"), proba},
                  {QStringLiteral("trimis"), trimis}};
    if (tip)
        o.insert(QStringLiteral("tip"), *tip);
    if (idRaspuns)
        o.insert(QStringLiteral("id_raspuns"), *idRaspuns);
    if (autorComentariu)
        o.insert(QStringLiteral("autor_comentariu"), *autorComentariu);
    if (cont)
        o.insert(QStringLiteral("cont"), *cont);
    if (eroare)
        o.insert(QStringLiteral("eroare"), *eroare);
    return o;
}

QJsonObject ComandaRaspuns::Raspuns::json() const
{
    QJsonArray lista;
    for (const Stare &s : raspunsuri)
        lista.append(s.json());
    // raspunsuri is written even when empty, as it is when the request as a whole is refused.
    QJsonObject o{{QStringLiteral("cerere"), cerere},
                  {QStringLiteral("terminat"), Timp::textIso(terminat)},
                  {QStringLiteral("raspunsuri"), lista}};
    if (eroare)
        o.insert(QStringLiteral("eroare"), *eroare);
    return o;
}

ComandaRaspuns::Servicii ComandaRaspuns::Servicii::aplicatiei()
{
    Servicii s;
    s.acum = [] { return QDateTime::currentDateTime(); };
    s.demo = Demo::esteDemo();
    s.lucru = Aplicatie::esteLucru();
    s.citesteMesaje = [](QString folder) { return Mesaje::citeste(folder); };
    s.aduceMesaje = &Mesaje::aduce;
    s.salveazaMesaje = [](InstantaneuMesaje m, QString folder) { Mesaje::salveaza(m, folder); };
    s.trimiteMesaj = &Mesaje::trimiteRaspuns;
    s.adaugaMesaj = [](MesajPrivat m, QString cheie, QString folder) { Mesaje::adaugaMesajTrimis(m, cheie, folder); };
    // With no cache to read, an empty snapshot stands in. Every target then counts as missing,
    // which leads citesteCuLipsa to fetch fresh data.
    s.citesteComentarii = [](QString folder) { return Comentarii::citeste(folder).value_or(InstantaneuComentarii()); };
    s.aduceComentarii = [](QString folder, QUuid id) -> QCoro::Task<InstantaneuComentarii> {
        // The arguments are named before the call so that no temporary stands inside the awaited
        // expression. The lambda captures nothing, so it does not depend on its closure object
        // after it resumes.
        const std::optional<QString> unde(folder);
        const bool inregistrare = false;
        const double zile = 60;
        InstantaneuComentarii proaspat = co_await Comentarii::aduce(id, unde, inregistrare, zile);
        co_return proaspat;
    };
    s.salveazaComentarii = [](InstantaneuComentarii c, QString folder) { Comentarii::salveaza(c, folder); };
    s.reteleConectate = [](QUuid id) { return Comentarii::reteleConectate(id); };
    s.raspundeComentariu = &Comentarii::raspunde;
    s.adaugaRaspuns = [](RaspunsComentariu r, QString cheie, QString folder) {
        Comentarii::adaugaRaspunsul(r, cheie, folder);
    };
    return s;
}

void ComandaRaspuns::scrieRaspunsul(Raspuns raspuns, const QString &folder, const QDateTime &acum)
{
    // Changes the function's own copy, and replaces whatever time the caller had put in terminat.
    raspuns.terminat = acum;
    CerereFisier::scrieRaspuns(Foldere::alatura(folder, QString::fromLatin1(numeRaspuns)), raspuns.json());
}

QCoro::Task<> ComandaRaspuns::verificaCereri(CerereFisier::FirmeComanda firme)
{
    co_await verificaCereri(std::move(firme), Servicii::aplicatiei());
}

QCoro::Task<> ComandaRaspuns::verificaCereri(CerereFisier::FirmeComanda firme, Servicii servicii)
{
    if (servicii.demo || ocupatRaspuns())
        co_return;
    CerereFisier::FirmeComanda candidate;
    for (const CerereFisier::FirmaComanda &f : firme) {
        // A business without a folder can hold no request. The main build also counts requests
        // left behind under a stamped name; the work build looks only at the plain one.
        if (f.folder && (QFileInfo::exists(Foldere::alatura(*f.folder, QString::fromLatin1(numeCerere)))
                         || (!servicii.lucru && !CerereFisier::lasate(*f.folder, QString::fromLatin1(numeCerere)).isEmpty())))
            candidate.append(f);
    }
    if (candidate.isEmpty())
        co_return;
    // Nothing suspends between the test of the flag above and this line, so a second call on the
    // same thread cannot slip in between. The object stays in the coroutine's frame until the last
    // business is done.
    CerereFisier::Ocupat ocupat(ocupatRaspuns());
    for (const CerereFisier::FirmaComanda &f : candidate) {
        const QUuid id = f.id;
        const QString folder = *f.folder;
        co_await trateazaCererea(id, folder, servicii);
    }
}

QCoro::Task<> ComandaRaspuns::trateazaCererea(QUuid idFirma, QString folder, Servicii servicii)
{
    // A request the work build declined while a newer one held the name came first. One request
    // a pass, as always: the next answer would replace this one before its writer read it.
    QString nume = QString::fromLatin1(numeCerere);
    if (!servicii.lucru) {
        for (const QString &lasat : CerereFisier::lasate(folder, nume)) {
            // The first leftover that can be read is served in place of the plain name, which then
            // waits for a later pass.
            if (CerereFisier::citeste(Foldere::alatura(folder, lasat))) {
                nume = lasat;
                break;
            }
            // Not a plain file one can read (a link, a pipe, no rights): it would be picked first
            // on every pass and never answered, and no later request of this business with it. It
            // is taken aside and answered as unreadable; one that cannot even be moved is passed by.
            const std::optional<QString> luat = CerereFisier::mutaStampilat(
                QFile::encodeName(Foldere::alatura(folder, lasat)), folder + QLatin1Char('/'),
                QString::fromLatin1(prefixCerere), servicii.acum);
            if (luat) {
                Raspuns raspuns;
                raspuns.cerere = *luat;
                raspuns.terminat = servicii.acum();
                raspuns.eroare = formaRaspuns();
                scrieRaspunsul(raspuns, folder, servicii.acum());
                // Ends the pass for this business even if a good request is waiting, since its
                // answer would go to the same file.
                co_return;
            }
        }
    }
    // Named apart from the co_await: a temporary inside the awaited expression is destroyed twice
    // by this compiler.
    QCoro::Task<> tratare = trateazaFisierul(idFirma, folder, nume, servicii);
    co_await tratare;
}

QCoro::Task<> ComandaRaspuns::trateazaFisierul(QUuid idFirma, QString folder, QString numeFisier, Servicii servicii)
{
    const QString caleCerere = Foldere::alatura(folder, numeFisier);
    // The file is read before it is moved, so that a request this build declines stays where it
    // is.
    const std::optional<CerereFisier::Citire> citire = CerereFisier::citeste(caleCerere);
    if (!citire)
        co_return;
    // The work build answers dry runs alone and leaves every other request to the main build.
    auto primeste = [lucru = servicii.lucru](const CerereFisier::Citire &c) {
        // The main build takes requests it cannot decode as well, because it is the one that
        // answers them with the expected form.
        if (!lucru)
            return true;
        const std::optional<QList<Element>> e = c.preaMare ? std::nullopt : decodeaza(c.date);
        // Every element must be a dry run: one with proba true beside one with proba false leaves
        // the whole request to the main build. An empty list passes, as all_of is true for it.
        return e && std::all_of(e->cbegin(), e->cend(), [](const Element &x) { return x.proba; });
    };
    if (!primeste(*citire))
        co_return;

    // primeste is handed on so that the same condition applies when the file is taken. From here
    // on the content in luata counts, not the first reading, since the file may have changed in
    // between.
    const std::optional<CerereFisier::Luata> luata =
        CerereFisier::muta(caleCerere, *citire, QString::fromLatin1(prefixCerere), servicii.acum, primeste);
    if (!luata)
        co_return;
    const std::optional<QList<Element>> elemente =
        luata->citire.preaMare ? std::nullopt : decodeaza(luata->citire.date);
    Raspuns raspuns;
    raspuns.cerere = luata->nume;
    raspuns.terminat = servicii.acum();
    if (!elemente) {
        raspuns.eroare = formaRaspuns();
        scrieRaspunsul(raspuns, folder, servicii.acum());
        co_return;
    }

    // Private messages: the 24-hour window, then the approval.
    QList<Element> deMesaj;
    for (const Element &e : *elemente) {
        if (e.esteMesaj())
            deMesaj.append(e);
    }
    // This object must stay in place until its tasks end: its methods are coroutines that go on
    // using this after they resume. The last braces start it with no entries.
    CacheComandaRaspuns<InstantaneuMesaje, ConversatiePrivata> conversatii{
        servicii.citesteMesaje, folder, cheiRaspuns(deMesaj), &InstantaneuMesaje::conversatii, {}};
    std::function<QCoro::Task<InstantaneuMesaje>()> aduceMesaje = [aduce = servicii.aduceMesaje, idFirma] {
        return aduce(idFirma);
    };
    QCoro::Task<> citireMesaje = conversatii.citesteCuLipsa(std::move(aduceMesaje), servicii.salveazaMesaje);
    co_await std::move(citireMesaje);
    for (const Element &e : deMesaj) {
        Stare s = inceputRaspuns(e);
        const auto gasita = conversatii.intrari.constFind(e.cheie());
        const QString text = e.text.trimmed();
        if (gasita == conversatii.intrari.constEnd()) {
            s.eroare = QStringLiteral("Conversația nu e în .mesaje.json nici după o citire nouă (rețeaua sau id-ul "
                                      "greșite?).");
            raspuns.raspunsuri.append(s);
            continue;
        }
        // A copy, because trimite replaces intrari and would leave gasita pointing at nothing.
        const ConversatiePrivata conversatie = *gasita;
        s.autorComentariu = conversatie.interlocutor;
        s.cont = conversatie.numeCont.value_or(conversatie.cont);
        // The checks run from the text to the approval and the first that fails is reported. proba
        // comes before aprobat, so a dry run passes without approval but must meet all the other
        // conditions.
        if (text.isEmpty()) {
            s.eroare = QStringLiteral("Mesajul e gol.");
        } else if (conversatie.mesaje.isEmpty() || conversatie.mesaje.last().alNostru) {
            // The empty list is tested first because last() needs at least one message.
            s.eroare = QStringLiteral("Ultimul mesaj e deja al firmei; nu se trimite altul.");
        } else if (!conversatie.ultimulPrimit || !conversatie.idInterlocutor
                   || conversatie.ultimulPrimit->msecsTo(servicii.acum()) >= 86'400'000) {
            // The limit is 24 x 60 x 60 x 1000 = 86,400,000 ms. Exactly 24 hours is refused and
            // 86,399,999 ms still passes. The clock is read anew for each message, since earlier
            // sends take time. A conversation without a received time or without the other party's
            // id is refused here too.
            s.eroare = QStringLiteral("Au trecut 24 de ore de la ultimul mesaj primit; Meta nu mai permite răspunsul "
                                      "din aplicație.");
        } else if (e.proba) {
            // The dry run passed: nothing is sent.
        } else if (!e.aprobat) {
            s.eroare = textAprobare();
        } else {
            // The closure owns copies of the conversation and the text, so it does not lean on the
            // cache entry that trimite will replace.
            std::function<QCoro::Task<MesajPrivat>()> trimitere = [trimite = servicii.trimiteMesaj, conversatie,
                                                                     text, idFirma] {
                return trimite(conversatie, text, idFirma);
            };
            // The key is put together from the conversation's own fields: "facebook" and "17" give
            // "facebook|17". trimite turns a failure into s.eroare, so the loop goes on to the
            // next message.
            QCoro::Task<> trimiterea = conversatii.trimite(s, std::move(trimitere), servicii.adaugaMesaj,
                                                           conversatie.retea + QLatin1Char('|') + conversatie.idRetea);
            co_await std::move(trimiterea);
        }
        raspuns.raspunsuri.append(s);
    }

    // Comments and reviews: the approval, then the connection.
    QList<Element> deComentariu;
    for (const Element &e : *elemente) {
        if (!e.esteMesaj())
            deComentariu.append(e);
    }
    // Without comments or reviews in the request their cache is not read at all.
    if (!deComentariu.isEmpty()) {
        CacheComandaRaspuns<InstantaneuComentarii, Comentariu> comentarii{
            servicii.citesteComentarii, folder, cheiRaspuns(deComentariu), &InstantaneuComentarii::comentarii, {}};
        std::function<QCoro::Task<InstantaneuComentarii>()> aduceComentarii =
            [aduce = servicii.aduceComentarii, folder, idFirma] { return aduce(folder, idFirma); };
        QCoro::Task<> citireComentarii =
            comentarii.citesteCuLipsa(std::move(aduceComentarii), servicii.salveazaComentarii);
        co_await std::move(citireComentarii);
        // Filled at most once per request and shared by all its comments.
        std::optional<QSet<QString>> conectate;
        for (const Element &e : deComentariu) {
            Stare s = inceputRaspuns(e);
            const auto gasit = comentarii.intrari.constFind(e.cheie());
            const QString text = e.text.trimmed();
            if (gasit == comentarii.intrari.constEnd()) {
                s.eroare = QStringLiteral("Comentariul nu e în .comentarii.json nici după o citire nouă (rețeaua sau "
                                          "id-ul greșite?).");
                raspuns.raspunsuri.append(s);
                continue;
            }
            const Comentariu comentariu = *gasit;
            s.autorComentariu = comentariu.autor;
            s.cont = comentariu.numeCont.value_or(comentariu.cont);
            // Asked only when an element is a dry run or approved. This also covers the
            // dereference below: an element with neither flag is stopped by the approval check
            // before conectate is used.
            if (!conectate && (e.proba || e.aprobat))
                conectate = servicii.reteleConectate(idFirma);
            if (text.isEmpty()) {
                s.eroare = QStringLiteral("Răspunsul e gol.");
            } else if (comentariu.alNostru) {
                s.eroare = QStringLiteral("Comentariul e al firmei; nu cere răspuns.");
            } else if (std::any_of(comentariu.raspunsuri.begin(), comentariu.raspunsuri.end(),
                                   [](const RaspunsComentariu &r) { return r.alNostru; })) {
                // This also stops a second reply to one comment in the same request: after the
                // first is sent, trimite records it and reads the entries again, and the reply
                // marked as the firm's is found here.
                s.eroare = QStringLiteral("Are deja răspunsul firmei; nu se trimite al doilea.");
            } else if (!e.proba && !e.aprobat) {
                s.eroare = textAprobare();
            } else if (!conectate->contains(comentariu.retea)) {
                // Holds for dry runs as well, so one that passes also shows that the network is
                // connected.
                s.eroare = Comentarii::numeRetea(comentariu.retea) + QStringLiteral(" nu e conectat în Setări.");
            } else if (e.proba) {
                // The dry run passed: nothing is sent.
            } else {
                std::function<QCoro::Task<RaspunsComentariu>()> trimitere =
                    [raspunde = servicii.raspundeComentariu, comentariu, text, idFirma] {
                        return raspunde(comentariu, text, idFirma);
                    };
                QCoro::Task<> trimiterea = comentarii.trimite(s, std::move(trimitere), servicii.adaugaRaspuns,
                                                              comentariu.retea + QLatin1Char('|') + comentariu.idRetea);
                co_await std::move(trimiterea);
            }
            raspuns.raspunsuri.append(s);
        }
    }
    // Written once, after all replies. Messages come first and then comments, each group in the
    // request's order, so a reader should match the lines by retea and id and not by position.
    scrieRaspunsul(raspuns, folder, servicii.acum());
}
