/*
 * Checks the two layers that carry data between menu and programs: the streaming of a Variant
 * through QDataStream, and the length-prefixed frames of MessaggioMenu. For both, what is written
 * must read back the same and bad bytes must be refused. A refused Variant leaves the stream in
 * error and the target empty, while estrai tells a frame that is still arriving from one that can
 * never become valid.
 */
#include "Data.h"
#include "FlussoVariant.h"
#include "MessaggioMenu.h"
#include "StampaQt.h"

#include <QDataStream>
#include <QtEndian>
#include <gtest/gtest.h>

namespace
{

QByteArray scrivi(const Variant &v)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << v;
    return b;
}

// Reads back and checks type and value alike (Variant's == is loose, as VB's is).
void verificaUguale(const Variant &atteso, const Variant &letto)
{
    // A failed ASSERT leaves only the current call, so in a nested array the outer levels go on
    // comparing. The size check below keeps at(i) within range.
    ASSERT_EQ(atteso.tipo(), letto.tipo());
    if (atteso.isArray()) {
        ASSERT_EQ(atteso.toArray().size(), letto.toArray().size());
        for (qsizetype i = 0; i < atteso.toArray().size(); ++i)
            verificaUguale(atteso.toArray().at(i), letto.toArray().at(i));
        return;
    }
    EXPECT_EQ(atteso, letto);
    EXPECT_EQ(atteso.toString(), letto.toString());
}

} // namespace

TEST(FlussoVariant, OgniTipoTornaUguale)
{
    // Values at the edges: the lowest 16-bit and highest 32-bit integers, a double that is not
    // exactly 0.3, a leap day, and Null and Empty both alone and inside a nested array.
    const QList<Variant> casi = {
        Variant(),
        Variant::Null(),
        Variant(qint16(-32768)),
        Variant(qint32(2147483647)),
        Variant(0.1 + 0.2),
        Variant(Valuta::daGrezzo(-123456789012345)),
        Variant(QDate(2024, 2, 29)),
        Variant(Data::Vuota()),
        Variant(QString()),
        Variant(QStringLiteral("§ç~$!^ àèìòù")),
        Variant(true),
        Variant(false),
        Variant(QList<Variant>{}),
        Variant(QList<Variant>{qint32(35), QStringLiteral("17"),
                               Variant(QList<Variant>{Variant::Null(), Variant(), QDate(2023, 12, 31)})}),
    };
    for (const Variant &v : casi) {
        const QByteArray b = scrivi(v);
        QDataStream s(b);
        // Starts out filled, so a read that leaves the target untouched is noticed.
        Variant letto(QStringLiteral("sporco"));
        s >> letto;
        ASSERT_EQ(s.status(), QDataStream::Ok) << v.toString().toStdString();
        // The reader must use up exactly the bytes written, or whatever follows in the same stream
        // would be misread.
        EXPECT_TRUE(s.atEnd());
        verificaUguale(v, letto);
    }
}

TEST(FlussoVariant, DatiNonValidiSonoRifiutati)
{
    // Nesting beyond the bound.
    Variant profondo(QStringLiteral("fondo"));
    // The <= wraps the text once more than the bound: with a bound of 2, i runs over 0, 1 and 2
    // and builds three arrays.
    for (int i = 0; i <= FlussoVariant::ProfonditaMassima; ++i)
        profondo = Variant(QList<Variant>{profondo});
    QByteArray arrayFalso;
    {
        QDataStream s(&arrayFalso, QIODevice::WriteOnly);
        s << quint8(static_cast<quint8>(Variant::Tipo::Array)) << qint32(50000); // no elements follow
    }
    QByteArray booleanoStrano;
    {
        QDataStream s(&booleanoStrano, QIODevice::WriteOnly);
        s << quint8(static_cast<quint8>(Variant::Tipo::Boolean)) << quint8(7);
    }
    // Nine bytes cannot hold a text of 22 characters, so the stream ends inside the value.
    const QByteArray troncato = scrivi(Variant(QStringLiteral("testo lungo abbastanza"))).left(9);

    const QList<QByteArray> casi = {scrivi(profondo),        arrayFalso,  booleanoStrano, troncato,
                                    QByteArray(1, char(99)), QByteArray()};
    for (const QByteArray &b : casi) {
        QDataStream s(b);
        Variant letto(QStringLiteral("sporco"));
        s >> letto;
        EXPECT_NE(s.status(), QDataStream::Ok);
        EXPECT_TRUE(letto.isEmpty());
    }
}

TEST(MessaggioMenu, FrameInteroParzialeEDoppio)
{
    MessaggioMenu m;
    m.tipo = MessaggioMenu::Tipo::Comando;
    // Above 2147483647, so the id needs the full unsigned 32-bit range.
    m.id = 4000000000u;
    m.nome = QStringLiteral("FEInvio");
    m.argomenti = {QString(), QStringLiteral("k"),
                   Variant(QList<Variant>{qint32(0), qint32(0), qint32(0), QString()})};
    const QByteArray f = m.frame();
    ASSERT_FALSE(f.isEmpty());

    // Byte by byte: incomplete until the last byte.
    QByteArray buffer;
    MessaggioMenu letto;
    for (qsizetype i = 0; i + 1 < f.size(); ++i) {
        buffer.append(f.at(i));
        ASSERT_EQ(MessaggioMenu::estrai(buffer, letto), MessaggioMenu::Estrazione::Incompleto);
    }
    buffer.append(f.back());
    buffer.append(f); // a second frame right behind
    ASSERT_EQ(MessaggioMenu::estrai(buffer, letto), MessaggioMenu::Estrazione::Estratto);
    EXPECT_EQ(letto.tipo, m.tipo);
    EXPECT_EQ(letto.id, m.id);
    EXPECT_EQ(letto.nome, m.nome);
    ASSERT_EQ(letto.argomenti.size(), 3);
    EXPECT_EQ(letto.argomenti.at(2).toArray().size(), 4);
    // The first extraction takes only its own bytes, so the second frame is left whole at the
    // front of the buffer.
    EXPECT_EQ(buffer, f);
    ASSERT_EQ(MessaggioMenu::estrai(buffer, letto), MessaggioMenu::Estrazione::Estratto);
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(MessaggioMenu, FrameMalformatiORifiutati)
{
    // Builds a frame by hand, a 4-byte big-endian length and then the body, so the length can
    // disagree with what follows.
    const auto conLunghezza = [](quint32 n, const QByteArray &corpo) {
        QByteArray b(4, Qt::Uninitialized);
        qToBigEndian(n, b.data());
        return b + corpo;
    };
    MessaggioMenu buono;
    buono.nome = QStringLiteral("LeggiParam");
    const QByteArray corpo = buono.frame().mid(4);
    // The kind is the first byte of the body once the 4 length bytes are cut off.
    QByteArray tipoErrato = corpo;
    tipoErrato[0] = char(9);

    const QList<QByteArray> casi = {
        conLunghezza(0, {}),                                    // empty frame
        conLunghezza(MessaggioMenu::DimensioneMassima + 1, {}), // beyond the bound, refused at once
        conLunghezza(quint32(corpo.size() + 3), corpo + "xyz"), // garbage after the message
        conLunghezza(quint32(tipoErrato.size()), tipoErrato),   // unknown kind
        conLunghezza(8, QByteArray(8, char(0xff))),             // nonsense
    };
    // Taken by value because estrai works on the buffer it is given.
    for (QByteArray b : casi) {
        MessaggioMenu m;
        EXPECT_EQ(MessaggioMenu::estrai(b, m), MessaggioMenu::Estrazione::Malformato);
    }

    MessaggioMenu grande;
    // At two bytes per character the text alone passes the bound: for a bound of 100, 51
    // characters take 102 bytes. frame() then returns nothing instead of a frame the other side
    // would refuse.
    grande.argomenti = {QString(MessaggioMenu::DimensioneMassima / 2 + 1, QLatin1Char('x'))};
    EXPECT_TRUE(grande.frame().isEmpty());
}
