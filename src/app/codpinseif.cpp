#include "app/codpin.h"

#include "platform/aplicatie.h"
#include "platform/eroare.h"

// glib names a struct field after a Qt keyword macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace {

// Matched by its attributes alone, so items written by other parts of the application under the
// same service and account are the same items.
const SecretSchema *schema()
{
    static const SecretSchema valoare = {
        "ro.corvalina.social.Seif",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &valoare;
}

[[noreturn]] void aruncaEroarea(GError *eroare)
{
    const qint32 cod = eroare->code;
    const QString mesaj = QString::fromUtf8(eroare->message);
    g_error_free(eroare);
    throw EroareSeif(cod, mesaj);
}

class SeifSecretService : public CodPin::Seif
{
public:
    std::optional<QByteArray> citeste(const QString &cont) override
    {
        GError *eroare = nullptr;
        const QByteArray serviciu = Aplicatie::identificator().toUtf8();
        const QByteArray contUtf8 = cont.toUtf8();
        SecretValue *valoare = secret_password_lookup_binary_sync(
            schema(), nullptr, &eroare, "service", serviciu.constData(), "account", contUtf8.constData(), nullptr);
        if (eroare)
            aruncaEroarea(eroare);
        if (!valoare)
            return std::nullopt;
        gsize lungime = 0;
        const gchar *octeti = secret_value_get(valoare, &lungime);
        QByteArray rezultat(octeti, static_cast<qsizetype>(lungime));
        secret_value_unref(valoare);
        return rezultat;
    }

    void scrie(const QString &cont, const QByteArray &valoare) override
    {
        GError *eroare = nullptr;
        const QByteArray serviciu = Aplicatie::identificator().toUtf8();
        const QByteArray contUtf8 = cont.toUtf8();
        const QByteArray eticheta = serviciu + ' ' + contUtf8;
        SecretValue *secret = secret_value_new(valoare.constData(), valoare.size(), "application/octet-stream");
        secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, eticheta.constData(), secret, nullptr,
                                          &eroare, "service", serviciu.constData(), "account", contUtf8.constData(),
                                          nullptr);
        secret_value_unref(secret);
        if (eroare)
            aruncaEroarea(eroare);
    }

    void sterge(const QString &cont) override
    {
        GError *eroare = nullptr;
        const QByteArray serviciu = Aplicatie::identificator().toUtf8();
        const QByteArray contUtf8 = cont.toUtf8();
        secret_password_clear_sync(schema(), nullptr, &eroare, "service", serviciu.constData(), "account",
                                   contUtf8.constData(), nullptr);
        if (eroare)
            aruncaEroarea(eroare);
    }
};

} // namespace

std::shared_ptr<CodPin::Seif> CodPin::seifSistem()
{
    return std::make_shared<SeifSecretService>();
}
