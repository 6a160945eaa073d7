#pragma once

#include "server/contaplicatie.h"

#include <QJsonObject>
#include <QNetworkRequest>
#include <QObject>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

class FereastraWeb;

// A request to the own server, ready to send.
struct CerereServer
{
    QNetworkRequest cerere;
    QByteArray metoda;
    QByteArray corp;
};

// The user's account on the application's own server: whether a session is stored, the sentence
// to show, and whether a sign-in is under way. Also the one place that builds own-server requests
// and reads their replies. The session lives only in the vault and is read again for every request.
class ContCorvalina : public ContAplicatie
{
    Q_OBJECT

public:
    // The account record as the server last reported it; only the e-mail is read, and the server
    // may leave it out.
    struct Stare
    {
        std::optional<QString> email;
        bool operator==(const Stare &) const = default;
    };

private:
    Q_PROPERTY(QString problema READ problema WRITE setProblema NOTIFY problemaChanged)
    Q_PROPERTY(bool seLogheaza READ seLogheaza WRITE setSeLogheaza NOTIFY seLogheazaChanged)
    Q_PROPERTY(bool conectat READ conectat WRITE setConectat NOTIFY conectatChanged)

public:
    static ContCorvalina &comun();
    explicit ContCorvalina(QObject *parinte = nullptr);
    ~ContCorvalina() override;

    // The own server's base address: the setting "adresaServer" when it is https, the environment
    // variable CORVALINA_SERVER for tests, else the built-in address.
    static QUrl adresaServer();

    // A request to `cale` with the session when one is stored.
    static CerereServer cerere(const QString &cale, const QByteArray &metoda);
    // The same for one business: "X-Firma" and its scheduling key as bearer. None when the
    // business has no readable scheduling key.
    static std::optional<CerereServer> cerereFirma(const QString &cale, const QByteArray &metoda, const QUuid &idSeif);
    // Sends the request; 2xx gives the body, clean of the secrets the request carried. With
    // `cuSesiune` a 401 throws EroareSesiune; else it is a failing status like any other, whose
    // "eroare" text (or a fixed sentence), clean as well, is thrown as EroareConexiune.
    static QCoro::Task<QByteArray> trimite(CerereServer cerere, bool cu401 = true);
    static QCoro::Task<QByteArray> trimiteJson(QString cale, QJsonObject obiect, bool cuSesiune);

    // "eroare" of a JSON object body, when it is text.
    static std::optional<QString> textEroare(const QByteArray &corp);

    QString problema() const override { return m_problema; } // null: none
    bool seLogheaza() const override { return m_seLogheaza; }
    bool conectat() const override { return m_conectat; }
    // None until the account has been read, and again once signed out.
    std::optional<Stare> stare() const { return m_stare; }
    // The record in a GET "cont" reply; none when the body is not a JSON object.
    static std::optional<Stare> stareDin(const QByteArray &corp);
    void setProblema(const QString &problema);
    void setSeLogheaza(bool valoare);
    void setConectat(bool valoare);
    void setStare(const std::optional<Stare> &stare);

    QCoro::Task<> intraCuApple(QList<QUuid> firme) override;
    QCoro::Task<> reimprospateaza();
    QCoro::Task<> legaFirmele(QList<QUuid> firme) override;
    QCoro::Task<> iesiDinCont();
    QCoro::Task<bool> stergeContul(QList<QUuid> firme);

    // The browser window of the sign-in.
    QCoro::Task<QUrl> autentifica(QUrl start, QString stare);
    FereastraWeb *sesiuneWeb() const { return m_sesiuneWeb; }

signals:
    void stareChanged();

private:
    QString m_problema;
    bool m_seLogheaza = false;
    bool m_conectat = false;
    std::optional<Stare> m_stare;
    FereastraWeb *m_sesiuneWeb = nullptr;
};
