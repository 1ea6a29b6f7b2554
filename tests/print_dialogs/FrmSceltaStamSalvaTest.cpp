/*
 * Tests the save panel of the print dialog: the options held in m_opz are written to an ini file,
 * then read back and compared with a fixed map. SetUp gives the options recognisable values and
 * seeds both ini files with three old keys, so the tests also show what a save deletes and what it
 * leaves alone. The real widgets are driven: ComSalOpz opens the panel, option buttons choose the
 * file and the section, and ComOk carries out the save or, after ComCancOpz, the deletion.
 */
#include "AmbienteDialogoTest.h"
#include "FileIni.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>

namespace
{

class SalvaOpzioni : public AmbienteDialogo
{
protected:
    void SetUp() override
    {
        AmbienteDialogo::SetUp();
        // The view factor is stored relative to this screen factor: odFatt 1.0 / 1.5 = 0.666...,
        // expected as "0.67" both in the panel and in the file.
        AmbienteDialoghi::Attuale().gdRisVidSta = 1.5;
        m_opz.oiStaVid = 2;
        m_opz.obForzaVert = -1;
        m_opz.osFileName = QStringLiteral("/tmp/reg.csv");
        m_opz.oiFileForm = 1;
        m_opz.osSepCampi = QStringLiteral(";");
        m_opz.osDelimStr = QString();
        m_opz.obNumNoForm = true;
        m_opz.odFatt = 1.0;
        m_opz.obMemVid = 1;
        m_opz.oiFisMrAlt = 2;
        m_opz.oiFisMrBas = 3;
        m_opz.oiFisColonne = 132;
        m_opz.oiFisRighe = 72;
        m_opz.osFisCodIniComp = QStringLiteral("27,15");
        m_opz.obFisUtilComp = true;
        m_opz.osNomeStampante = QStringLiteral("Laser");
        m_opz.osNomePorta = QStringLiteral("usb://Laser/1");
        m_opz.ScriviValore(QStringLiteral("NumCassetto"), 2, Variant(qint16(7)));
        m_opz.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
        // Both files start with the same old keys. RadSepCampo is not one that the panel handles,
        // so it must survive; the other two belong to options left empty above, so a save must
        // delete them.
        for (const QString &f :
             {AmbienteDialoghi::Attuale().gsFileIni, AmbienteDialoghi::Attuale().gsFileIniCom}) {
            FileIni ini(f);
            ini.scrivi(QStringLiteral("StRegIva"), QStringLiteral("RadSepCampo"), QStringLiteral("1"));
            ini.scrivi(QStringLiteral("StRegIva"), QStringLiteral("PathDefault"), QStringLiteral("/vecchio"));
            ini.scrivi(QStringLiteral("StRegIva"), QStringLiteral("FisFileName"),
                       QStringLiteral("/vecchio.txt"));
        }
    }

    // Returns the whole section, so that a comparison with a map fails on a surplus key as well as
    // on a missing or wrong one.
    static QMap<QString, QString> Sezione(const QString &file, const QString &sezione)
    {
        QMap<QString, QString> m;
        FileIni ini(file);
        for (const QString &k : ini.chiavi(sezione))
            m.insert(k, ini.valore(sezione, k));
        return m;
    }

    // The section after a full save over the seeded keys. Some values change form on the way: the
    // separator ";" is stored as its character code 59, an empty delimiter as -1, and the true
    // flags NumNoForm and FisUtilComp as -1.
    const QMap<QString, QString> attese = {
        {"StaVid", "2"},       {"ForzaVert", "-1"},        {"FileName", "/tmp/reg.csv"},
        {"FileForm", "1"},     {"SepCampi", "59"},         {"DelimStr", "-1"},
        {"NumNoForm", "-1"},   {"Fatt", "0.67"},           {"MemVid", "1"},
        {"FisStampante", "0"}, {"FisMrAlt", "2"},          {"FisMrBas", "3"},
        {"FisColonne", "132"}, {"FisRighe", "72"},         {"FisCodIniComp", "27,15"},
        {"FisUtilComp", "-1"}, {"NomeStampante", "Laser"}, {"NomePorta", "usb://Laser/1"},
        {"Cassetto", "7"},     {"PdfNomeAutom", "S"},      {"InviaEmail", "N"},
        {"RadSepCampo", "1"},
    };
};

} // namespace

TEST_F(SalvaOpzioni, OgniCasellaNelFileDelTerminale)
{
    FrmSceltaStam &d = Apri();
    d.ComSalOpz->click();
    ASSERT_TRUE(d.PicSalPar->isVisible());
    EXPECT_EQ(d.ComOk->text(), QStringLiteral("&Salvare"));
    EXPECT_EQ(d.LabValParam.value(0)->text(), QStringLiteral("File"));
    EXPECT_EQ(d.LabValParam.value(8)->text(), QStringLiteral("0.67"));
    EXPECT_EQ(d.LabValParam.value(22)->text(), QStringLiteral("Default"));
    EXPECT_EQ(d.LabDaSalvare.value(24)->text(), QStringLiteral("Tipo carta:"));
    for (int i = 0; i < 25; ++i)
        EXPECT_TRUE(d.Che.value(i)->isChecked()) << i;
    d.ComOk->click();
    EXPECT_FALSE(d.PicSalPar->isVisible());
    // Empty texts and the default paper are deleted; keys the panel does not list stay.
    EXPECT_EQ(Sezione(AmbienteDialoghi::Attuale().gsFileIni, QStringLiteral("StRegIva")), attese);
}

TEST_F(SalvaOpzioni, NeiValoriDiDefaultDelFileComune)
{
    FrmSceltaStam &d = Apri();
    d.ComSalOpz->click();
    d.OptIniStd->setChecked(true);
    d.OptSalInDef->setChecked(true);
    // StaVid's box is unticked, so its key is not written. RadSepCampo is missing from the
    // expected map too, because SetUp seeded "StRegIva" and this save goes to "Opzioni Stampa".
    d.Che.value(0)->setChecked(false);
    d.ComOk->click();
    QMap<QString, QString> comuni = attese;
    comuni.remove(QStringLiteral("StaVid"));
    comuni.remove(QStringLiteral("RadSepCampo"));
    EXPECT_EQ(Sezione(AmbienteDialoghi::Attuale().gsFileIniCom, QStringLiteral("Opzioni Stampa")), comuni);
}

// In the terminal's file the whole section goes, including RadSepCampo, which the panel does not
// list. In the common file the listed keys go one by one and RadSepCampo stays.
TEST_F(SalvaOpzioni, CancellaTuttoTogliLaSezioneDelTerminaleMaNonQuellaComune)
{
    FrmSceltaStam &d = Apri();
    d.ComSalOpz->click();
    d.ComOk->click();
    d.ComCancOpz->click();
    EXPECT_EQ(d.FraQualeIni->title(), QStringLiteral("Dove cancellare"));
    d.ComOk->click();
    FileIni terminale(AmbienteDialoghi::Attuale().gsFileIni);
    EXPECT_FALSE(terminale.sezioni().contains(QStringLiteral("StRegIva"), Qt::CaseInsensitive));

    d.ComCancOpz->click();
    d.OptIniStd->setChecked(true);
    d.ComOk->click();
    const auto resto = Sezione(AmbienteDialoghi::Attuale().gsFileIniCom, QStringLiteral("StRegIva"));
    EXPECT_EQ(resto, (QMap<QString, QString>{{"RadSepCampo", "1"}}));
}

TEST_F(SalvaOpzioni, ScrittureFalliteSonoElencate)
{
    // The folder "manca" is not created by this test, so the ini file cannot be written there.
    AmbienteDialoghi::Attuale().gsFileIni = m_dir.filePath(QStringLiteral("manca/T01.ini"));
    FrmSceltaStam &d = Apri();
    d.ComSalOpz->click();
    d.ComDeSelTutto->click();
    d.Che.value(0)->setChecked(true);
    d.Che.value(14)->setChecked(true);
    // Must exist before the click: the message box is modal and holds click() until the responder
    // presses Ok from its timer.
    RispondiModali r;
    r.Premi(QStringLiteral("Ok"));
    d.ComOk->click();
    ASSERT_EQ(r.Testi().size(), 1);
    // Boxes 0 and 14 both fail, and their keys come together in a single message.
    EXPECT_TRUE(r.Testi().at(0).contains(QStringLiteral("StaVid, FisColonne")))
        << r.Testi().at(0).toStdString();
    // After a failure the panel stays open, unlike after a successful save.
    EXPECT_TRUE(d.PicSalPar->isVisible());
}
