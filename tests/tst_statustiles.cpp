/*
 * Feeds made-up line texts to the tile board through TileViewFixture and checks the tiles that
 * come out: their places, scroll bars, pictures, colours and text lines. TileViewFixture::line()
 * makes the texts for a number of channels, start() does the first build, and later builds go
 * through rebuildStatusTiles. Picture and text can come from different moments, as the picture
 * follows the texts passed in while most lines come from the table. The tests set boxes or the
 * page on the fixture before the build that is meant to read them.
 */
#include "PromptRecorder.h"
#include "TileViewFixture.h"
#include "platform/Resources.h"

#include <QImageReader>
#include <QtTest>

using Points = QList<QPoint>;

namespace {
const QSize kTileSize(120, 110);
// Where the bars stand before any build. A bar that is not needed is hidden and keeps this place.
const QRect kDesignVertical(296, 0, 18, 159);
const QRect kDesignHorizontal(0, 160, 295, 18);

// The template's own background, not the green it would inherit from the container.
QColor templateBackground(const TileViewFixture&)
{
    return QApplication::palette("QFrame").color(QPalette::Window);
}
} // namespace

class TestStatusTiles : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void numbersHaveTwoDigits();
    void picturesHaveTheirFormats_data();
    void picturesHaveTheirFormats();
    void pictureFollowsTheLine_data();
    void pictureFollowsTheLine();
    void linesAreThoseOfTheLastTableRebuild_data();
    void linesAreThoseOfTheLastTableRebuild();
    void linesFitTheTile_data();
    void linesFitTheTile();
    void noChannelShowsTheMessageAndBuildsNothing();
    void countBoxZeroOnlyThrowsTheTilesAway();
    void geometryBoxTexts_data();
    void geometryBoxTexts();
};

// Tiles of 120 x 110 stand 12 apart, so column c and row r, counted from 0, start at 12 + 132c and
// 12 + 122r. The container ends 12 past the last tile: four columns and two rows give 12 + 528 =
// 540 by 12 + 244 = 256.
void TestStatusTiles::geometry_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("perRow");
    QTest::addColumn<Points>("tiles");
    QTest::addColumn<QSize>("container");
    QTest::addColumn<QRect>("vertical"); // null rect: hidden and left where it was
    QTest::addColumn<QRect>("horizontal");
    QTest::addColumn<bool>("cornerShown");
    QTest::addColumn<QPoint>("corner");

    QTest::newRow("one tile") << 1 << "4" << Points{{12, 12}} << QSize(144, 134) << QRect() << QRect()
                              << false << QPoint(294, 158);
    QTest::newRow("three tiles") << 3 << "4" << Points{{12, 12}, {144, 12}, {276, 12}} << QSize(408, 134)
                                 << QRect() << QRect() << false << QPoint(294, 158);
    QTest::newRow("four tiles, one full row")
        << 4 << "4" << Points{{12, 12}, {144, 12}, {276, 12}, {408, 12}} << QSize(540, 134) << QRect()
        << QRect() << false << QPoint(294, 158);
    // The fifth tile opens a second row, and the height of 256 brings up the vertical bar. The
    // hidden corner still moves down to the bar's end, -1 + 238 = 237.
    QTest::newRow("five tiles: the vertical bar")
        << 5 << "4" << Points{{12, 12}, {144, 12}, {276, 12}, {408, 12}, {12, 134}} << QSize(540, 256)
        << QRect(554, -1, 18, 238) << QRect() << false << QPoint(294, 237);
    QTest::newRow("ten tiles") << 10 << "4"
                               << Points{{12, 12},   {144, 12},  {276, 12},  {408, 12}, {12, 134},
                                         {144, 134}, {276, 134}, {408, 134}, {12, 256}, {144, 256}}
                               << QSize(540, 378) << QRect(554, -1, 18, 238) << QRect() << false
                               << QPoint(294, 237);
    // Five columns are 672 wide, which needs the horizontal bar as well. The vertical bar shrinks
    // from 238 to 221, and the corner sits where both bars end: -1 + 556 = 555 and -1 + 221 = 220.
    QTest::newRow("ten tiles, five a row: both bars and the corner")
        << 10 << "5" << Points{{12, 12},  {144, 12},  {276, 12},  {408, 12},  {540, 12},
                               {12, 134}, {144, 134}, {276, 134}, {408, 134}, {540, 134}}
        << QSize(672, 256) << QRect(554, -1, 18, 221) << QRect(-1, 219, 556, 18) << true << QPoint(555, 220);
    // A row length of 0 is taken as 1, so the tiles form a single column, and no division by zero
    // can occur.
    QTest::newRow("row length spoiled to 0: one a row")
        << 3 << "0" << Points{{12, 12}, {12, 134}, {12, 256}} << QSize(144, 378) << QRect(554, -1, 18, 238)
        << QRect() << false << QPoint(294, 237);
}

void TestStatusTiles::geometry()
{
    QFETCH(int, channels);
    QFETCH(QString, perRow);
    QFETCH(Points, tiles);
    QFETCH(QSize, container);
    QFETCH(QRect, vertical);
    QFETCH(QRect, horizontal);
    QFETCH(bool, cornerShown);
    QFETCH(QPoint, corner);

    TileViewFixture f;
    // Set before start(), since the build reads the row length from this box.
    f.perRowBox->setText(perRow);
    f.start(TileViewFixture::line(channels));

    QCOMPARE(f.countBox->text(), QString::number(channels));
    QCOMPARE(f.board->tileUnitCount(), tiles.size());
    // The board counts its tiles from 1, the expected list from 0.
    for (int i = 1; i <= tiles.size(); ++i) {
        StatusTile* tile = f.board->tile(i);
        QVERIFY(tile);
        QCOMPARE(tile->geometry(), QRect(tiles.at(i - 1), kTileSize));
        QCOMPARE(tile->tag(), QString::number(i));
        QVERIFY(!tile->isHidden());
        QCOMPARE(tile->tileFrameStyle(), StatusTile::Unframed);
    }
    QCOMPARE(f.container->geometry(), QRect(QPoint(0, 0), container));

    // A null rect in the data means that the bar is hidden; its geometry must then still be the
    // design one.
    QCOMPARE(!f.verticalBar->isHidden(), !vertical.isNull());
    QCOMPARE(f.verticalBar->geometry(), vertical.isNull() ? kDesignVertical : vertical);
    QCOMPARE(!f.horizontalBar->isHidden(), !horizontal.isNull());
    QCOMPARE(f.horizontalBar->geometry(), horizontal.isNull() ? kDesignHorizontal : horizontal);
    QCOMPARE(!f.corner->isHidden(), cornerShown);
    // Checked even when the corner is hidden, because it is moved along with the vertical bar.
    QCOMPARE(f.corner->geometry(), QRect(corner, QSize(18, 18)));
    // After a build the first tile is both the hovered and the selected one.
    QCOMPARE(f.board->hoveredTileIndex(), 1);
    QCOMPARE(f.board->selectedTileIndex(), 1);
}

void TestStatusTiles::numbersHaveTwoDigits()
{
    TileViewFixture f;
    f.start(TileViewFixture::line(10));
    // A number below ten gets a leading zero, and 10 stays as it is.
    const QStringList expected{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"};
    for (int i = 1; i <= 10; ++i)
        QCOMPARE(f.board->tile(i)->face().numberLabel, expected.at(i - 1));
}

// Pictures are passed as int, a type QtTest can already store and print, and cast back in the
// test.
void TestStatusTiles::picturesHaveTheirFormats_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparentCorner");

    QTest::newRow("off hook") << int(TilePicture::OffHook) << QByteArray("png") << QSize(45, 45) << true;
    QTest::newRow("ringing") << int(TilePicture::Ringing) << QByteArray("png") << QSize(32, 32) << true;
    QTest::newRow("missed") << int(TilePicture::Missed) << QByteArray("jpeg") << QSize(50, 46) << false;
    QTest::newRow("idle") << int(TilePicture::Idle) << QByteArray("png") << QSize(45, 45) << true;
}

void TestStatusTiles::picturesHaveTheirFormats()
{
    QFETCH(int, picture);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(bool, transparentCorner);

    // Has to come before the reader opens the picture path.
    ensureResources();
    QImageReader reader(TileBoard::picturePath(TilePicture(picture)));
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QCOMPARE(image.size(), size);
    // A corner pixel with alpha 0 lets the tile's background show through. JPEG has no
    // transparency, so the missed picture is left out.
    if (transparentCorner)
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

// Status and direction decide together. 未接 turns idle and soft off hook into the missed picture,
// but a line that rings shows ringing all the same. The idle colour appears only with the idle
// picture: 空闲 with 未接 keeps the template's background.
void TestStatusTiles::pictureFollowsTheLine_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<int>("picture");
    QTest::addColumn<bool>("idleBackground");

    QTest::newRow("idle") << "空闲"
                          << "" << int(TilePicture::Idle) << true;
    QTest::newRow("idle after an unanswered call") << "空闲"
                                                   << "未接" << int(TilePicture::Missed) << false;
    QTest::newRow("off hook") << "摘机"
                              << "" << int(TilePicture::OffHook) << false;
    QTest::newRow("incoming") << "来电"
                              << "呼入" << int(TilePicture::Ringing) << false;
    QTest::newRow("ringing after an unanswered call") << "来电"
                                                      << "未接" << int(TilePicture::Ringing) << false;
    QTest::newRow("outgoing") << "去电"
                              << "呼出" << int(TilePicture::OffHook) << false;
    QTest::newRow("soft off hook") << "软摘机"
                                   << "" << int(TilePicture::OffHook) << false;
    QTest::newRow("soft off hook after an unanswered call") << "软摘机"
                                                            << "未接" << int(TilePicture::Missed) << false;
}

void TestStatusTiles::pictureFollowsTheLine()
{
    QFETCH(QString, status);
    QFETCH(QString, direction);
    QFETCH(int, picture);
    QFETCH(bool, idleBackground);

    TileViewFixture f;
    // If the two colours were equal, the background check below could not tell them apart.
    QVERIFY(templateBackground(f) != TileBoard::idleColour());
    f.start(TileViewFixture::line(2, status, direction));

    const QImage expected(TileBoard::picturePath(TilePicture(picture)));
    // Two null images compare equal, so a picture that failed to load must be caught here.
    QVERIFY(!expected.isNull());
    // Both tiles get the same texts, which shows that the rule is applied to each tile and not
    // just to the first.
    for (int i = 1; i <= 2; ++i) {
        StatusTile* tile = f.board->tile(i);
        QCOMPARE(tile->picture(), expected);
        QCOMPARE(tile->background(), idleBackground ? TileBoard::idleColour() : templateBackground(f));
        QCOMPARE(tile->face().statusLine, QStringLiteral("状态:") + status);
        QCOMPARE(tile->face().directionLine, QStringLiteral("信号:") + direction);
    }
}

// The picture comes from the line as it is now, the status text from the last table rebuild on the
// front page. Idle is the exception: with the idle picture the status line is written as 空闲 too.
// After a missed call the old status stays, so 来电 stands beside the missed picture.
void TestStatusTiles::linesAreThoseOfTheLastTableRebuild_data()
{
    QTest::addColumn<QString>("tableStatus"); // the line when the front page rebuilt the table
    QTest::addColumn<QString>("nowStatus");   // the line when the tiles are rebuilt on the query page
    QTest::addColumn<QString>("nowDirection");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("statusLine");

    QTest::newRow("call ended while away: idle picture, idle status")
        << "来电"
        << "空闲"
        << "" << int(TilePicture::Idle) << "状态:空闲";
    QTest::newRow("call rang while away: ringing picture, old status")
        << "空闲"
        << "来电"
        << "呼入" << int(TilePicture::Ringing) << "状态:空闲";
    QTest::newRow("missed while away") << "来电"
                                       << "空闲"
                                       << "未接" << int(TilePicture::Missed) << "状态:来电";
}

void TestStatusTiles::linesAreThoseOfTheLastTableRebuild()
{
    QFETCH(QString, tableStatus);
    QFETCH(QString, nowStatus);
    QFETCH(QString, nowDirection);
    QFETCH(int, picture);
    QFETCH(QString, statusLine);

    TileViewFixture f;
    // These texts fill the table. Number 888 here and 999 later make it visible which of the two
    // sets a tile line was taken from.
    LineTexts before = TileViewFixture::line(1, tableStatus, QStringLiteral("呼入"));
    before.tileNumberText = QStringLiteral("888");
    f.start(before);

    // Away from the front page the table's rebuild keeps its old rows, so this has to be set
    // before the next two calls.
    f.page = 2;
    LineTexts now = TileViewFixture::line(1, nowStatus, nowDirection);
    now.tileNumberText = QStringLiteral("999");
    now.tileTimeText = QStringLiteral("12-31 23:59:59");
    now.usbModuleText = QStringLiteral("2号");
    f.table.rebuild(now);
    f.board->rebuildStatusTiles(now);

    StatusTile* tile = f.board->tile(1);
    QCOMPARE(tile->picture(), QImage(TileBoard::picturePath(TilePicture(picture))));
    const TileFace& face = tile->face();
    QCOMPARE(face.statusLine, statusLine);
    // The direction is still the old 呼入 in all three cases, also where it is now empty or 未接.
    QCOMPARE(face.directionLine, QStringLiteral("信号:呼入"));
    QCOMPARE(face.moduleLine, QStringLiteral("通道:1号"));
    QCOMPARE(face.timeLine, QStringLiteral("时间:11-20 09:05:07"));
    QCOMPARE(face.stationLine, QStringLiteral("机号:前台"));
    QCOMPARE(face.numberLine, QStringLiteral("号码:888"));
    // The label in the tile is its place on the board, not the phone number, so neither 888 nor
    // 999 shows up in it.
    QCOMPARE(face.numberLabel, QStringLiteral("01"));
}

// Long texts for the lines, such as a full date with time and an eleven-digit mobile number, each
// with the point where its drawing starts.
void TestStatusTiles::linesFitTheTile_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("text");

    QTest::newRow("status") << StatusTile::statusPoint() << "状态:软摘机";
    QTest::newRow("direction") << StatusTile::directionPoint() << "信号:未接";
    QTest::newRow("channel") << StatusTile::modulePoint() << "通道:12号";
    QTest::newRow("time") << StatusTile::timePoint() << "时间:12-31 23:59:59";
    QTest::newRow("station") << StatusTile::stationPoint() << "机号:前台";
    QTest::newRow("mobile number") << StatusTile::numberPoint() << "号码:13800138000";
}

void TestStatusTiles::linesFitTheTile()
{
    QFETCH(QPoint, point);
    QFETCH(QString, text);

    TileViewFixture f;
    f.start(TileViewFixture::line(1));
    // Measured with the font made for the lines from the tile's own font, so the result depends on
    // the fonts of the machine.
    const QFontMetrics metrics(StatusTile::lineFont(f.board->tile(1)->font()));
    // The point is the top left corner of the text: start plus width must stay within 120, and
    // start plus height within 110.
    QVERIFY2(point.x() + metrics.horizontalAdvance(text) <= kTileSize.width(), qPrintable(text));
    QVERIFY(point.y() + metrics.height() <= kTileSize.height());
}

// With zero channels the board shows one message and stops before it touches anything on the page,
// whether or not tiles exist.
void TestStatusTiles::noChannelShowsTheMessageAndBuildsNothing()
{
    PromptRecorder prompts;
    TileViewFixture f;
    f.start(TileViewFixture::line(0));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("软件已启动！不能重复打开，谢谢！")});
    QCOMPARE(prompts.requests.first().title, QString());
    QCOMPARE(prompts.requests.first().buttons, Prompt::Buttons::Ok);
    QCOMPARE(f.board->tileCount(), 0);
    QCOMPARE(f.countBox->text(), QStringLiteral("0"));
    QCOMPARE(f.board->tileUnitCount(), 0);
    QVERIFY(f.container->findChildren<StatusTile*>().isEmpty());
    // The container still has its place from the design; a build would have moved it to 0, 0 and
    // given it a new size.
    QCOMPARE(f.container->geometry(), QRect(1, 1, 158, 78));

    // Tiles already built stay as they are.
    TileViewFixture built;
    built.start(TileViewFixture::line(2, QStringLiteral("来电")));
    StatusTile* first = built.board->tile(1);
    prompts.clear();
    built.board->rebuildStatusTiles(TileViewFixture::line(0));
    QCOMPARE(prompts.texts().size(), 1);
    // The same pointer proves that the old tile was kept, not replaced by an equal one.
    QCOMPARE(built.board->tile(1), first);
    QVERIFY(!first->isHidden());
}

// The number in the count box, not the channels in the texts, decides how many tiles this rebuild
// makes. With 0 the old tiles are removed and the rest stays: the selection remains at 2 and the
// container keeps the size for three tiles, 12 + 3 * 132 = 408.
void TestStatusTiles::countBoxZeroOnlyThrowsTheTilesAway()
{
    TileViewFixture f;
    f.start(TileViewFixture::line(3, QStringLiteral("来电")));
    // Tile 2 is chosen because 1 is the value after a build, so a reset of the selection would be
    // noticed.
    f.board->selectTile(*f.board->tile(2));
    f.countBox->setText(QStringLiteral("0"));
    f.board->rebuildStatusTiles(TileViewFixture::line(3));

    for (int i = 1; i <= 3; ++i)
        QVERIFY(!f.board->tile(i));
    QCOMPARE(f.board->selectedTileIndex(), 2);
    QCOMPARE(f.container->size(), QSize(408, 134));

    // The handlers skip the tiles that are gone.
    f.board->clearTileHover();
    // Tile 2 is still the selected number but has no widget now, so painting it must do nothing.
    f.board->paintTile(2, TileBoard::hoverColour());
    f.board->rebuildStatusTiles(TileViewFixture::line(3));
    // The same texts bring the three tiles back, although the test has not written to the count
    // box again.
    QCOMPARE(f.board->tileUnitCount(), 3);
}

// The box text is read as a leading number: blanks before it are skipped, anything after it is
// ignored, and a fraction is cut, so "110.9" gives 110. Text without a number gives 0. An exponent
// is understood, and a value too large for int stops at the largest int. Negative numbers pass
// unchanged.
void TestStatusTiles::geometryBoxTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("design text") << "120" << 120;
    QTest::newRow("blanks before") << "  12" << 12;
    QTest::newRow("fraction dropped") << "110.9" << 110;
    QTest::newRow("trailing letters") << "4px" << 4;
    QTest::newRow("no number") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("too large") << "1e30" << std::numeric_limits<int>::max();
}

void TestStatusTiles::geometryBoxTexts()
{
    QFETCH(QString, text);
    QFETCH(int, value);

    TileViewFixture f;
    f.widthBox->setText(text);
    // Called directly, without start(), so that values such as 0 or -3 are checked without
    // building tiles of that width.
    f.board->readGeometryAndWriteCount();
    QCOMPARE(f.board->geometry().width, value);
}

QTEST_MAIN(TestStatusTiles)
#include "tst_statustiles.moc"
