#include "MessaggioMenu.h"

#include "FlussoVariant.h"

#include <QDataStream>
#include <QtEndian>

namespace
{
constexpr QDataStream::Version VersioneFlusso = QDataStream::Qt_6_4;
constexpr quint32 Intestazione = sizeof(quint32);
} // namespace

QByteArray MessaggioMenu::frame() const
{
    QByteArray corpo;
    {
        QDataStream s(&corpo, QIODevice::WriteOnly);
        s.setVersion(VersioneFlusso);
        s << static_cast<quint8>(tipo) << id << nome << static_cast<qint32>(argomenti.size());
        for (const Variant &a : argomenti)
            s << a;
    }
    if (static_cast<quint64>(corpo.size()) > DimensioneMassima)
        return QByteArray();
    QByteArray risultato(Intestazione, Qt::Uninitialized);
    qToBigEndian(static_cast<quint32>(corpo.size()), risultato.data());
    risultato.append(corpo);
    return risultato;
}

MessaggioMenu::Estrazione MessaggioMenu::estrai(QByteArray &buffer, MessaggioMenu &messaggio)
{
    if (static_cast<quint64>(buffer.size()) < Intestazione)
        return Estrazione::Incompleto;
    const quint32 lunghezza = qFromBigEndian<quint32>(buffer.constData());
    if (lunghezza == 0 || lunghezza > DimensioneMassima)
        return Estrazione::Malformato;
    if (static_cast<quint64>(buffer.size()) < Intestazione + quint64(lunghezza))
        return Estrazione::Incompleto;

    const QByteArray corpo = buffer.mid(Intestazione, lunghezza);
    buffer.remove(0, Intestazione + lunghezza);

    QDataStream s(corpo);
    s.setVersion(VersioneFlusso);
    quint8 tipo = 0;
    qint32 n = 0;
    MessaggioMenu m;
    s >> tipo >> m.id >> m.nome >> n;
    if (s.status() != QDataStream::Ok || tipo < 1 || tipo > 4 || n < 0 || n > FlussoVariant::ElementiMassimi)
        return Estrazione::Malformato;
    m.tipo = static_cast<Tipo>(tipo);
    for (qint32 i = 0; i < n; ++i) {
        Variant a;
        s >> a;
        if (s.status() != QDataStream::Ok)
            return Estrazione::Malformato;
        m.argomenti.append(std::move(a));
    }
    if (!s.atEnd())
        return Estrazione::Malformato;
    messaggio = std::move(m);
    return Estrazione::Estratto;
}
