#pragma once

#include <QDBusMessage>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class Firma;

// Requests from another process on this computer for a diagnostic read of the business shown:
// four signals on the session bus named after the normal build's identifier in every build. Each
// run records the networks' raw replies into a file of the user's cache folder; the user sees
// nothing and the sender gets no answer.
class DiagnosticFirma : public QObject
{
    Q_OBJECT

public:
    enum class Cerere { statistici, postari, oreOnline, comentarii };

    // One run: the business id, its working folder (none without one) and the days as the
    // request gave them once checked and bounded (none: the reader's own default).
    using Operatie = std::function<QCoro::Task<>(QUuid, std::optional<QString>, std::optional<QString>)>;
    struct Operatii
    {
        Operatie statistici; // filled by the statistics readers
        Operatie postari;
        Operatie oreOnline;
        Operatie comentarii;
    };
    // Filled once at start by the areas that read the networks; an empty entry drops the request.
    static Operatii &operatii();

    // The signal's suffix after the identifier (".diagnostic-statistici"), and its bus member,
    // where "-" becomes "_" since members cannot hold it.
    static QString sufix(Cerere cerere);
    static QString membru(Cerere cerere);
    static QString interfata();

    // "zile" of the statistics request: an optional sign and decimal digits only, else 30.
    static int zileStatistici(const std::optional<QString> &text);
    // "zile" of the comments request: one C-locale decimal number, the whole text; else none (the
    // ordinary 60-day run).
    static std::optional<double> zileComentarii(const std::optional<QString> &text);
    // Either count is kept within this many days, so no text gives an endless or unreadable span.
    static constexpr int limitaZile = 3650;

    // The business shown when a request comes; none while no page stands.
    DiagnosticFirma(std::function<Firma *()> firma, bool demo, QObject *parinte = nullptr);
    bool asculta() const { return m_asculta; }

    // One request with its texts (none when the signal carried no map of texts).
    void trateaza(Cerere cerere, const std::optional<QMap<QString, QString>> &informatii);

private slots:
    void laStatistici(const QDBusMessage &mesaj);
    void laPostari(const QDBusMessage &mesaj);
    void laOreOnline(const QDBusMessage &mesaj);
    void laComentarii(const QDBusMessage &mesaj);

private:
    void incepeAscultarea();
    static std::optional<QMap<QString, QString>> informatiiDin(const QDBusMessage &mesaj);

    std::function<Firma *()> m_firma;
    bool m_demo;
    bool m_asculta = false;
};
