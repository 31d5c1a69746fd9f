#include "contacts/WorkbookTextCells.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A workbook larger than this is not looked into: the search is only there to name a cell.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

// This and 0xffffffff are the two highest 32-bit values, so a single "less than kEndOfChain" test
// excludes both.
constexpr quint32 kEndOfChain = 0xfffffffe;
constexpr quint32 kFreeSector = 0xffffffff;
const QByteArray kCompoundSignature = QByteArray::fromHex("d0cf11e0a1b11ae1");

// Record types of the workbook stream.
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000a;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kFilePass = 0x002f;
constexpr quint16 kSst = 0x00fc;
constexpr quint16 kContinue = 0x003c;
constexpr quint16 kLabelSst = 0x00fd;
constexpr quint16 kLabel = 0x0204;

// Little-endian values at an offset; 0 past the end, which the callers' checks then refuse.
quint32 le(const QByteArray& bytes, qint64 at, int size)
{
    if (at < 0 || at + size > bytes.size())
        return 0;
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The stream named Workbook (or Book) of a compound file, or nothing.
std::optional<QByteArray> workbookStream(const QByteArray& file)
{
    if (!file.startsWith(kCompoundSignature))
        return std::nullopt;
    // The header gives the sector size as a power of two: 9 means 512 bytes, 12 means 4096.
    const int shift = int(le(file, 0x1e, 2));
    if (shift != 9 && shift != 12)
        return std::nullopt;
    const qint64 sectorSize = qint64(1) << shift;
    const auto sectorAt = [&](quint32 sector) {
        // The header takes up the space of one sector, hence the + 1: with 512-byte sectors,
        // sector 0 starts at byte 512. mid() gives a short or empty array past the end of the
        // file.
        return file.mid((qint64(sector) + 1) * sectorSize, sectorSize);
    };

    // The sectors of the allocation table: 109 named in the header, the rest in a chain of its own.
    std::vector<quint32> tableSectors;
    for (int i = 0; i < 109; ++i)
        tableSectors.push_back(le(file, 0x4c + i * 4, 4));
    quint32 more = le(file, 0x44, 4);
    // The last four bytes of each of these sectors name the next one, so a 512-byte sector adds
    // 127 entries, not 128. The count from the header and the cap on the list's size end a chain
    // that loops.
    for (quint32 n = le(file, 0x48, 4); n > 0 && more < kEndOfChain && tableSectors.size() < 1u << 20; --n) {
        const QByteArray sector = sectorAt(more);
        for (qint64 at = 0; at + 4 < sectorSize; at += 4)
            tableSectors.push_back(le(sector, at, 4));
        more = le(sector, sectorSize - 4, 4);
    }
    QByteArray table;
    for (quint32 sector : tableSectors)
        if (sector < kEndOfChain)
            table += sectorAt(sector);
    const qint64 entries = table.size() / 4;

    // Follows a stream from sector to sector: the table entry at a sector's number holds the
    // number of the next. Markers lie beyond the table and end the walk, and the step limit ends a
    // chain that runs in a circle.
    const auto chain = [&](quint32 start) {
        QByteArray bytes;
        for (qint64 steps = 0; start < entries && steps < entries; ++steps) {
            bytes += sectorAt(start);
            start = le(table, qint64(start) * 4, 4);
        }
        return bytes;
    };

    const QByteArray directory = chain(le(file, 0x30, 4));
    const quint32 miniCutoff = le(file, 0x38, 4);
    for (qint64 at = 0; at + 128 <= directory.size(); at += 128) {
        // The stored length is in bytes and includes the closing zero character: "Workbook" is
        // stored as 18, which gives 16 bytes or 8 characters. The clamp keeps a bad length inside
        // the 64-byte name field.
        const int nameBytes = std::clamp(int(le(directory, at + 0x40, 2)) - 2, 0, 62);
        const QString name =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(directory.constData() + at), nameBytes / 2);
        if (le(directory, at + 0x42, 1) != 2 ||
            (name.compare(QStringLiteral("Workbook"), Qt::CaseInsensitive) != 0 &&
             name.compare(QStringLiteral("Book"), Qt::CaseInsensitive) != 0))
            continue;
        const quint32 size = le(directory, at + 0x78, 4);
        // A stream kept among the small ones is too short to hold a cell that matters here.
        if (size < miniCutoff)
            return std::nullopt;
        // chain() returns whole sectors, so the padding after the stream's last byte is cut off.
        return chain(le(directory, at + 0x74, 4)).left(size);
    }
    return std::nullopt;
}

struct Record
{
    quint16 type = 0;
    QByteArray data;
};

// The records from `at` up to the end of their substream.
QList<Record> substream(const QByteArray& stream, qint64 at)
{
    QList<Record> records;
    while (at + 4 <= stream.size()) {
        // A record is a two-byte type, a two-byte size and the data. At the end of the stream
        // mid() may return less than the stated size; the position advances by what was really
        // read.
        const Record record{quint16(le(stream, at, 2)), stream.mid(at + 4, le(stream, at + 2, 2))};
        at += 4 + record.data.size();
        records.append(record);
        if (record.type == kEof)
            break;
    }
    return records;
}

struct SharedString
{
    int length = 0;
    // FreeXL 1.0.6 keeps a string that goes on past its record only until the end of the next one: past
    // that it refuses the workbook (8-bit characters) or reads on beyond the record (16-bit ones).
    bool readable = true;
};

// The shared strings table spread over a record and its continuations, read for the length of each
// string. A string's characters may go on in the next piece, which then starts with their width again.
class SharedStrings
{
public:
    explicit SharedStrings(QList<QByteArray> pieces) : m_pieces(std::move(pieces)) {}

    std::vector<SharedString> strings()
    {
        std::vector<SharedString> result;
        skip(4); // total count
        const quint32 unique = value(4);
        for (quint32 i = 0; i < unique && m_good; ++i) {
            const int characters = int(value(2));
            const quint32 flags = value(1);
            const quint32 runs = (flags & 0x08) ? value(2) : 0;
            const quint32 extra = (flags & 0x04) ? value(4) : 0;
            const qsizetype headerPiece = m_piece;
            skipCharacters(characters, flags & 0x01);
            const bool readable = m_piece - headerPiece <= 1;
            skip(qint64(runs) * 4 + extra);
            if (m_good)
                result.push_back({characters, readable});
        }
        return result;
    }

private:
    qint64 left() const { return m_piece < m_pieces.size() ? m_pieces.at(m_piece).size() - m_at : 0; }

    bool nextPiece()
    {
        // Running out of pieces clears m_good, which stops every reading loop; lengths() then
        // returns what it has so far.
        if (m_piece + 1 >= m_pieces.size())
            return m_good = false;
        ++m_piece;
        m_at = 0;
        return true;
    }

    // Reads a little-endian number byte by byte, as it may straddle two pieces: 0x2c then 0x01
    // gives 300.
    quint32 value(int size)
    {
        quint32 result = 0;
        for (int i = 0; i < size && m_good; ++i) {
            if (left() == 0 && !nextPiece())
                break;
            result |= quint32(quint8(m_pieces.at(m_piece).at(m_at++))) << (8 * i);
        }
        return result;
    }

    // For everything but characters: such data goes on in the next piece without a leading width
    // byte, so none is consumed here.
    void skip(qint64 bytes)
    {
        while (bytes > 0 && m_good) {
            if (left() == 0 && !nextPiece())
                break;
            const qint64 step = std::min(bytes, left());
            m_at += step;
            bytes -= step;
        }
    }

    // Counts characters, not bytes, because the width can change between pieces. With 10000 narrow
    // characters and 8000 bytes left, 8000 are taken here; the next piece's first byte then
    // decides whether the other 2000 fill 2000 or 4000 bytes.
    void skipCharacters(int characters, bool wide)
    {
        while (characters > 0 && m_good) {
            if (left() == 0) {
                if (!nextPiece())
                    break;
                wide = value(1) & 0x01;
                continue;
            }
            const qint64 taken = std::min<qint64>(characters, left() / (wide ? 2 : 1));
            if (taken == 0) { // half a wide character
                m_good = false;
                break;
            }
            m_at += taken * (wide ? 2 : 1);
            characters -= int(taken);
        }
    }

    QList<QByteArray> m_pieces;
    qsizetype m_piece = 0;
    qint64 m_at = 0;
    bool m_good = true;
};

struct TextCell
{
    WorkbookTextCells::Cell cell;
    bool readable = true;
};

// The text cells of the first worksheet, in the order of their records; nothing when the file is not a
// workbook this can read.
std::vector<TextCell> textCells(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return {};
    const std::optional<QByteArray> stream = workbookStream(file.readAll());
    if (!stream)
        return {};

    const QList<Record> globals = substream(*stream, 0);
    if (globals.isEmpty() || globals.first().type != kBof)
        return {};
    std::optional<qint64> sheetAt;
    QList<QByteArray> sst;
    for (qsizetype i = 0; i < globals.size(); ++i) {
        const Record& record = globals.at(i);
        if (record.type == kFilePass) // the records after it are encrypted
            return {};
        if (record.type == kBoundSheet && !sheetAt && le(record.data, 5, 1) == 0)
            sheetAt = le(record.data, 0, 4);
        if (record.type == kSst) {
            sst.append(record.data);
            for (qsizetype j = i + 1; j < globals.size() && globals.at(j).type == kContinue; ++j)
                sst.append(globals.at(j).data);
        }
    }
    if (!sheetAt)
        return {};
    const std::vector<SharedString> shared =
        sst.isEmpty() ? std::vector<SharedString>() : SharedStrings(sst).strings();

    std::vector<TextCell> cells;
    for (const Record& record : substream(*stream, *sheetAt)) {
        std::optional<SharedString> text;
        if (record.type == kLabelSst && record.data.size() >= 10) {
            const quint32 index = le(record.data, 6, 4);
            if (index < shared.size())
                text = shared[index];
        } else if (record.type == kLabel && record.data.size() >= 8) {
            text = SharedString{int(le(record.data, 6, 2))};
        }
        if (text)
            cells.push_back(
                {{int(le(record.data, 0, 2)), int(le(record.data, 2, 2)), text->length}, text->readable});
    }
    return cells;
}

std::optional<WorkbookTextCells::Cell> firstWhere(const QString& path,
                                                  const std::function<bool(const TextCell&)>& matches)
{
    std::optional<WorkbookTextCells::Cell> found;
    for (const TextCell& text : textCells(path)) {
        const WorkbookTextCells::Cell& cell = text.cell;
        if (matches(text) &&
            (!found || std::pair(cell.row, cell.column) < std::pair(found->row, found->column)))
            found = cell;
    }
    return found;
}

} // namespace

namespace WorkbookTextCells {

std::optional<Cell> firstLongerThan(const QString& path, int maxLength)
{
    return firstWhere(path, [&](const TextCell& text) { return text.cell.length > maxLength; });
}

std::optional<Cell> firstUnreadable(const QString& path)
{
    return firstWhere(path, [](const TextCell& text) { return !text.readable; });
}

} // namespace WorkbookTextCells
