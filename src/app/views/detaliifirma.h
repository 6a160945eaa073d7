#pragma once

#include "app/meniucont.h"
#include "style/dosardosaria.h"

#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class CampSticla;
class CheiProprii;
class ConexiuniRetele;
class ContCorvalina;
class ContulTau;
class EditareNume;
class EstompareDerulare;
class Firma;
class MijlocButon;
class PrevizualizareEcran;
class BilaAlegere;
class QCheckBox;
class QComboBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SiglaFirma;

// The "Setări" section of a business: the signed-in account, the business's logo, legal form and
// name, its network connections, the user's own keys, its working folder, the morning summary
// and its opening screen, in one scrolling column. Edits go straight into the business's record.
class DetaliiFirma : public QWidget
{
    Q_OBJECT

public:
    // The anchor a demo command's "derulare" value scrolls to.
    static QString ancoraPentru(const QString &derulare);
    // "Numele" for a natural person, "Numele firmei" otherwise.
    static QString textIndiciuNume(bool persoanaFizica);
    // The entries of the hour picker, in order: hour and label.
    static QList<std::pair<int, QString>> oreRezumat();

    DetaliiFirma(Firma *firma, std::optional<MeniuCont> actiuni, bool demo, ContCorvalina &cont,
                 QWidget *parinte = nullptr);
    ~DetaliiFirma() override;

    Firma *firma() const { return m_firma; }
    // Another business on the same screen: text typed and not committed is dropped.
    void setFirma(Firma *firma);

    // Commits the name field.
    void salveazaNumele();
    // The business has a working folder and something exists at its path.
    bool folderulExista() const;
    // Scrolls so that the section of the "derulare" value is at the top.
    void deruleazaLa(const QString &derulare);
    // A folder picked in the chooser becomes the business's own working folder.
    void laFolderAles(const QString &cale);
    // The click on the folder tab.
    void laClicDosar();

    // Shows the working folder in the file manager; throws an Eroare.
    std::function<void(Firma &)> arataFolder;

    QScrollArea *zona() const { return m_zona; }
    EstompareDerulare *estompare() const { return m_estompare; }
    QWidget *ancora(const QString &nume) const { return m_ancore.value(nume); }
    ContulTau *contulTau() const { return m_contulTau; }
    ConexiuniRetele *conexiuni() const { return m_conexiuni; }
    CampSticla *campNume() const { return m_campNume; }
    BilaAlegere *bilaJuridica() const { return m_juridica; }
    BilaAlegere *bilaFizica() const { return m_fizica; }
    DosarDosaria *dosar() const { return m_dosar; }
    bool dosarPlin() const { return m_dosarPlin; }
    QPushButton *butonFolder() const { return m_butonFolder; }
    // The path line under the button; null while there is no folder.
    QLabel *textCale() const { return m_textCale; }
    QCheckBox *comutatorRezumat() const { return m_rezumat; }
    QComboBox *alegereOra() const { return m_ora; }
    QWidget *randOra() const { return m_randOra; }
    PrevizualizareEcran *previzualizare() const { return m_previzualizare; }
    int versiuneEcran() const { return m_versiuneEcran; }
    QMessageBox *alerta() const { return m_alerta; }
    QFileDialog *dialogFolder() const { return m_dialogFolder; }
    QWidget *editorEcran() const { return m_editorEcran; }

protected:
    void showEvent(QShowEvent *eveniment) override;
    void changeEvent(QEvent *eveniment) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    QWidget *sectiune(const QString &titlu, QWidget *continut, Qt::Alignment aliniere = Qt::AlignLeft);
    QWidget *construiesteIdentitatea();
    QWidget *construiesteFolderul();
    QWidget *construiesteRezumatul();
    void legaFirma();
    void actualizeazaIdentitatea();
    void actualizeazaFolderul();
    void actualizeazaRezumatul();
    void arataEroarea(const QString &text);
    void alegeFolderul();
    void deschideEditorul();
    void laComandaDemo(const QMap<QString, QString> &comanda);
    // The sections under the networks; `dupaRest` when the page is already made (and maybe on
    // screen). Once.
    void construiesteSubLinia(bool dupaRest);
    void faInaltimiFixe();
    // Makes what a launch left out of its first frame.
    void arataAmanate();

    QPointer<Firma> m_firma;
    bool m_demo;
    EditareNume *m_editare;
    QScrollArea *m_zona;
    EstompareDerulare *m_estompare = nullptr;
    QWidget *m_continut;
    QHash<QString, QWidget *> m_ancore;
    QVBoxLayout *m_coloana = nullptr;
    ContulTau *m_contulTau = nullptr;
    QWidget *m_identitate = nullptr;
    QPointer<SiglaFirma> m_sigla;
    QVBoxLayout *m_locSigla = nullptr;
    BilaAlegere *m_juridica = nullptr;
    BilaAlegere *m_fizica = nullptr;
    CampSticla *m_campNume = nullptr;
    ConexiuniRetele *m_conexiuni = nullptr;
    CheiProprii *m_chei = nullptr;
    MijlocButon *m_mijloc = nullptr;
    QPointer<DosarDosaria> m_dosar;
    bool m_dosarPlin = false;
    QPushButton *m_butonFolder = nullptr;
    QPointer<QLabel> m_textCale;
    QCheckBox *m_rezumat = nullptr;
    QWidget *m_randOra = nullptr;
    QComboBox *m_ora = nullptr;
    PrevizualizareEcran *m_previzualizare = nullptr;
    int m_versiuneEcran = 0;
    QPointer<QMessageBox> m_alerta;
    QPointer<QFileDialog> m_dialogFolder;
    QPointer<QWidget> m_editorEcran;
};
