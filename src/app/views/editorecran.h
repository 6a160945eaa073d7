#pragma once

#include "app/setariecran.h"

#include <QDialog>
#include <QMessageBox>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QUrl>

class CompozitieEcran;
#include "model/firma.h"
class GrilaRubik;
class MiniaturaImagine;
class QLabel;

class QSlider;
class QVariantAnimation;

// The sheet in which the user arranges a business's opening screen: pictures, background zoom,
// logo size, the logo's place by grid or by dragging on a full-size preview. Nothing is written
// before "Aplică"; "Renunță" leaves the working folder as it was.
class EditorEcran : public QDialog
{
    Q_OBJECT

public:
    static constexpr int latimeMinima = 1100;
    static constexpr int inaltimeMinima = 760;

    explicit EditorEcran(Firma &firma, QWidget *parinte = nullptr);

    // Reads the business's layout and pictures; runs the first time the sheet is shown.
    void incarca();

    // The picture in the file when it is PNG, JPG, JPEG or SVG and opens; otherwise the error is
    // shown and the result is null.
    QImage imagineDin(const QString &cale);
    // True when the file suits a logo: an SVG, or a picture with an alpha channel.
    static bool pareSigla(const QString &cale);
    bool laTragerePeEcran(const QList<QUrl> &fisiere);
    bool laTragereFundal(const QList<QUrl> &fisiere);
    bool laTragereSigla(const QList<QUrl> &fisiere);
    // A file chooser's result; empty when it was cancelled or failed.
    void laAlegereFundal(const QString &cale);
    void laAlegereSigla(const QString &cale);
    void mutaInCelula(int celula);
    void aplica();
    void renunta();

    const SetariEcran &setari() const { return m_setari; }
    QImage fundal() const { return m_fundal; }
    QImage sigla() const { return m_sigla; }
    QString fundalNou() const { return m_fundalNou; }
    QString siglaNoua() const { return m_siglaNoua; }
    QString eroare() const { return m_eroare; }
    QString textPozitie() const;
    CompozitieEcran *previzualizare() const { return m_previzualizare; }
    GrilaRubik *grila() const { return m_grila; }
    QSlider *sliderMarire() const { return m_marire; }
    QSlider *sliderMarime() const { return m_marime; }
    QMessageBox *alerta() const { return m_alerta; }

    // A value as a whole percentage, halves away from zero: 0.125 → "13%".
    static QString textProcent(double valoare);

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *obiect, QEvent *e) override;

private:
    void construiestePanoul();
    void aseaza();
    void setSetari(const SetariEcran &setari, bool dinSlidere = false);
    void arataEroare(const QString &text);
    void actualizeazaImagini();

    QPointer<Firma> m_firma;
    SetariEcran m_setari;
    QImage m_fundal;
    QImage m_sigla;
    QString m_fundalNou;
    QString m_siglaNoua;
    QString m_eroare;
    bool m_incarcat = false;

    CompozitieEcran *m_previzualizare = nullptr;
    QWidget *m_mostraPin = nullptr;
    QWidget *m_panou = nullptr;
    MiniaturaImagine *m_miniFundal = nullptr;
    MiniaturaImagine *m_miniSigla = nullptr;
    QSlider *m_marire = nullptr;
    QSlider *m_marime = nullptr;
    QLabel *m_procentMarire = nullptr;
    QLabel *m_procentMarime = nullptr;
    GrilaRubik *m_grila = nullptr;
    QLabel *m_pozitie = nullptr;
    QPointer<QMessageBox> m_alerta;
    QVariantAnimation *m_glisare = nullptr;
};
