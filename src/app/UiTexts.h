/*
 * Supplies the user interface with one shared set of read-only strings, grouped by window. The
 * constants are inline, so the files that include this header share one object per name instead of
 * each holding a copy. Some texts are complete, some carry %1 for QString::arg to fill, and some
 * are halves or tails that make a sentence only when joined. Arrays list the choices of one group
 * in a fixed order. The literals are not ASCII, so the compiler has to read the source as UTF-8.
 */
#pragma once

// The fixed texts of the windows: captions, menus, hints and messages, kept
// as Qt strings. The listing run's own texts (its status lines, the progress
// window's captions) live in listing/ListingTexts.h, written in UTF-8 and used
// by the engine as code page 932 bytes.

#include <QString>

namespace quillrow::app::texts {

// Program and main window
inline const QString kAppTitle = QStringLiteral("Quillrow");
// In a Qt menu text the & is not shown: it makes the letter after it the access key, here F.
// Letters should stay distinct within one menu, and a visible ampersand has to be written &&.
inline const QString kMenuFile = QStringLiteral("ﾌｧｲﾙ(&F)");
inline const QString kMenuSave = QStringLiteral("保存(&S)");
inline const QString kMenuExit = QStringLiteral("終了（&X)");
inline const QString kMenuPdf = QStringLiteral("PDF出力(&P)");
// The full-width ＆ is an ordinary character to Qt, so it is shown as it stands and makes no access
// key.
inline const QString kMenuLoadAndExport = QStringLiteral("ﾃｷｽﾄ読込＆出力");
inline const QString kMenuExportOnly = QStringLiteral("出力のみ");
inline const QString kMenuPrintPreview = QStringLiteral("印刷プレビュー");
inline const QString kMenuOption = QStringLiteral("ｵﾌﾟｼｮﾝ(&O)");
inline const QString kMenuOrder = QStringLiteral("出力順序指定");
inline const QString kMenuSeparator = QStringLiteral("区切り文字指定");
inline const QString kMenuFields = QStringLiteral("出力項目指定");
inline const QString kMenuPdfOption = QStringLiteral("PDF機能");
inline const QString kMenuExtension = QStringLiteral("拡張子指定");
inline const QString kMenuCompare = QStringLiteral("比較…");
inline const QString kMenuAbout = QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&V)");

inline const QString kHintFolderTree =
    QStringLiteral("ﾃﾞｨﾚｸﾄﾘを指定する場合は必ずﾀﾞﾌﾞﾙｸﾘｯｸして指定して下さい。  ");
inline const QString kHintTextView =
    QStringLiteral("ﾄﾞﾗｯｸﾞしたﾌｧｲﾙ（ﾌｫﾙﾀﾞ）の位置から検索します。");
// The captions end in a full-width colon and the unit is a text of its own, so the number goes
// between them: ファイル数：12個.
inline const QString kFileCountCaption = QStringLiteral("ファイル数：");
inline const QString kFolderCountCaption = QStringLiteral("フォルダ数：");
inline const QString kCountUnit = QStringLiteral("個");
inline const QString kGoButton = QStringLiteral("☆ 作成実行 ☆");

// Starts with the particle の, so it is the tail of a question and needs the folder's name in
// front: docs gives docsのﾃﾞｨﾚｸﾄﾘﾘｽﾄを作成しますか？
inline const QString kAskListFolder = QStringLiteral("のﾃﾞｨﾚｸﾄﾘﾘｽﾄを作成しますか？");
inline const QString kDropFailed = QStringLiteral("パスの取得に失敗しました。");
inline const QString kAskSaveChanged =
    QStringLiteral("作成したディレクトリリストは変更されています。\r保存しますか？");
inline const QString kAskSaveEmptyList =
    QStringLiteral("リストは空です。\r空のファイルとして保存しますか？");
// A UTF-8 file loaded while the list is Shift-JIS; %1 is how many characters
// Shift-JIS has no form for.
inline const QString kAskUtf8ForFile =
    QStringLiteral("このファイルは UTF-8 で、Shift-JIS にない文字が %1 個あります（Shift-JIS "
                   "では「?」になります）。\r"
                   "このファイルを UTF-8 で表示・出力しますか？\r"
                   "「はい」: UTF-8 で読み込む　「いいえ」: Shift-JIS で読み込む");
// Appended to the folder path to propose the list file's name.
inline const QString kListNameSuffix = QStringLiteral("ﾃﾞｨﾚｸﾄﾘ");
// Bars separate a name and its pattern in turn, so the parts must stay even in number: ten parts
// here make five choices. Qt's own filter strings part the choices with ;; instead, so QFileDialog
// does not take this form as it stands.
inline const QString kListFilter =
    QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|CSV (*.csv)|*.csv|JSON Lines (*.jsonl)|*.jsonl|"
                   "HTML (*.html)|*.html|すべてのﾌｧｲﾙ|*.*");
// Save as CSV, JSON Lines or HTML with no list made in this window.
inline const QString kNoListToSave = QStringLiteral(
    "CSV・JSON Lines・HTML で保存できるのは、このウィンドウで作成したディレクトリリストだけです。");
// The second choice uses * rather than *.*, so it also matches names without a dot.
inline const QString kTextOpenFilter = QStringLiteral("テキスト|*.txt|すべてのファイル|*");
// Held without the dot; code that joins it to a name by hand has to add one.
inline const QString kTextExtension = QStringLiteral("txt");
// Reading a named pipe for "ﾃｷｽﾄ読込＆出力"; %1 is the pipe's path.
inline const QString kReadingPipe = QStringLiteral("パイプ %1 から読み込んでいます...");
inline const QString kStopReading = QStringLiteral("中止");
// The 2 seconds are written out here and in the next message, with no %1, so a change of the
// pipe's time limit means editing both texts.
inline const QString kPipeHasNoWriter =
    QStringLiteral("このパイプに書き込むプログラムがありません（2 秒待っても何も届きません）");
inline const QString kPipeWentSilent =
    QStringLiteral("パイプからの読み込みが 2 秒以上止まったため中断しました");
// One arg call finishes this text. A second call would also search the inserted path for markers,
// so a path with %1 in its name would be changed.
inline const QString kCannotCreateFile = QStringLiteral("ファイル %1 を作成できません");
inline const QString kCannotWriteFile = QStringLiteral("ファイル %1 に書き込めません");
// A folder that cannot be opened; the cause follows on a line of its own.
inline const QString kCannotOpenFolder = QStringLiteral("フォルダ %1 を開けません");
// A walk that ran short of file descriptors or memory; %1 is the cause.
inline const QString kListIncomplete =
    QStringLiteral("フォルダやファイルの一部を読み取れなかったため、リストは不完全です。\n(%1)");

// PDF commands and export
inline const QString kAskTextFile =
    QStringLiteral("PDF変換を行いたいテキストファイルを指定して下さい。");
inline const QString kAskPdfName = QStringLiteral("PDFﾌｧｲﾙのﾌｧｲﾙ名、保存先を指定して下さい。");
inline const QString kPdfFilter = QStringLiteral("PDFﾌｧｲﾙ(*.pdf)|*.pdf");
inline const QString kPdfExtension = QStringLiteral("pdf");
inline const QString kPdfProgressCaption = QStringLiteral("PDF出力進捗");
inline const QString kPdfProgressLabel = QStringLiteral("PDF作成中です．．．．");

// Message box captions
inline const QString kCaptionInformation = QStringLiteral("情報");
inline const QString kCaptionWarning = QStringLiteral("警告");
inline const QString kCaptionQuestion = QStringLiteral("確認");
inline const QString kCaptionError = QStringLiteral("エラー");

// Print preview
inline const QString kPreviewPageCount = QStringLiteral("/ %1 ページ");
// The first item holds no number, unlike the two after it, so code that turns an item into a scale
// has to treat it apart.
inline const QString kPreviewZoomItems[] = {QStringLiteral("幅に合わせる"), QStringLiteral("100%"),
                                            QStringLiteral("200%")};
inline const QString kPreviewDesignView = QStringLiteral("デザイン表示");
inline const QString kPreviewSavePdf = QStringLiteral("PDF出力...");
inline const QString kPreviewClose = QStringLiteral("閉じる");

// PDF page setup window
inline const QString kPageSetupButton = QStringLiteral("ページ設定...");
inline const QString kPageSetupCaption = QStringLiteral("PDFのページ設定");
// The index runs from 0 for 標準 to 5 for Legal. A paper inserted before the end moves the index of
// those behind it, so code that tells papers apart by index must change with it.
inline const QString kPaperItems[] = {QStringLiteral("標準 (596 × 771 pt)"),
                                      QStringLiteral("A4"),
                                      QStringLiteral("A3"),
                                      QStringLiteral("B5 (JIS)"),
                                      QStringLiteral("Letter"),
                                      QStringLiteral("Legal")};
inline const QString kLandscape = QStringLiteral("横向き");
// The caption carries the unit: margins are in millimetres, whereas kFontSizeLabel gives the
// letter size in points.
inline const QString kOwnMargins = QStringLiteral("余白 (mm)");
inline const QString kLinesFromPaper = QStringLiteral("用紙と文字の大きさから");
// The double backslash leaves a backslash and a t in the text, the two characters a user types,
// and no tab. By the rule in kPageFieldsNote this example puts the folder at the left and the date
// in the centre.
inline const QString kHeaderExample = QStringLiteral("例: {folder}\\t{date}");
inline const QString kFooterExample = QStringLiteral("例: {page} / {pages}");
inline const QString kWrapLongLines = QStringLiteral("長い行を折り返す");
inline const QString kEmbedFonts = QStringLiteral("フォントを埋め込む");
inline const QString kPaperLabel = QStringLiteral("用紙");
inline const QString kFontSizeLabel = QStringLiteral("文字の大きさ (pt)");
inline const QString kLinesPerPageLabel = QStringLiteral("1ページの行数");
inline const QString kHeaderLabel = QStringLiteral("ヘッダー");
inline const QString kFooterLabel = QStringLiteral("フッター");
// The names in braces mean nothing to QString::arg, which replaces only % markers, so the note is
// shown as written. It is the list the user sees, so a new field has to be named here too.
inline const QString kPageFieldsNote = QStringLiteral(
    "{file} {folder} {date} {page} {pages} が置き換わります。\\t で左・中央・右に分けます。");

// Options window
inline const QString kOptionCaption = QStringLiteral("ｵﾌﾟｼｮﾝ");
inline const QString kDecide = QStringLiteral("決定");
inline const QString kTabOrder = QStringLiteral("出力順序");
inline const QString kTabSeparator = QStringLiteral("区切り文字");
inline const QString kTabFields = QStringLiteral("出力項目");
inline const QString kTabPdf = QStringLiteral("PDF機能");
inline const QString kTabExtension = QStringLiteral("拡張子指定");
// One sentence is split over two constants and breaks after を, so the halves read right only in
// this order. The separator and extension notes are split in the same way.
inline const QString kNoteOrder1 =
    QStringLiteral("※テキスト出力時のディレクトリリスト内容の出力順序を");
inline const QString kNoteOrder2 = QStringLiteral("選択できます。");
inline const QString kNoteOrderSmall = QStringLiteral("*出力項目設定との関係に注意");
inline const QString kNoteSeparator1 =
    QStringLiteral("※ディレクトリリスト作成時のデータ区切り文字を");
inline const QString kNoteSeparator2 = QStringLiteral("指定できます。");
inline const QString kNoteFields = QStringLiteral("※テキストに出力する項目を指定できます。");
inline const QString kNotePdf = QStringLiteral("※PDF関連の機能を指定できます。");
inline const QString kNoteExtension1 = QStringLiteral("※ディレクトリリストを作成する際の拡張子を");
// The semicolon quoted here is the half-width one, so several extensions are typed as txt;csv.
inline const QString kNoteExtension2 = QStringLiteral("指定できます。（「;」で区切って複数可）");
// The filters page.
inline const QString kTabFilters = QStringLiteral("フィルタ");
inline const QString kNoteFilters = QStringLiteral("※一覧に載せるファイルを絞り込めます。");
inline const QString kFilterName = QStringLiteral("名前");
inline const QString kFilterExcludeName = QStringLiteral("除く名前");
inline const QString kFilterSize = QStringLiteral("サイズ");
// Stands between the lower and the upper limit of a range, as in 10M～20M.
inline const QString kFilterSizeTo = QStringLiteral("～");
inline const QString kFilterDate = QStringLiteral("更新日");
inline const QString kFilterLastDays = QStringLiteral("最近の日数");
inline const QString kFilterExcludePaths = QStringLiteral("除くフォルダ");
inline const QString kFilterHidden = QStringLiteral("「.」で始まる名前も載せる");
inline const QString kFilterOneFileSystem = QStringLiteral("他のファイルシステムに入らない");
inline const QString kFilterChecksum = QStringLiteral("チェックサム");
// Index 0 is the choice of no checksum; an index of 1 or 2 names an algorithm.
inline const QString kChecksumItems[] = {QStringLiteral("なし"), QStringLiteral("SHA-256"),
                                         QStringLiteral("XXH3-128")};
// One message serves sizes and dates alike, so it shows a sample of each: a number with a unit
// letter, and year-month-day with two digits for month and day.
inline const QString kBadFilter =
    QStringLiteral("フィルタの指定が読めません（サイズは 10M など、日付は 2026-01-31）");
inline const QString kGroupOrder = QStringLiteral("出力順序選択");
inline const QString kGroupSeparator = QStringLiteral("区切り文字選択");
inline const QString kGroupFields = QStringLiteral("出力項目選択");
inline const QString kPdfAfterList = QStringLiteral("ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成後必ずPDF出力を行う。");
inline const QString kFilterByExtension = QStringLiteral("拡張子を指定する");
// The list's encoding and the file order.
inline const QString kGroupEncoding = QStringLiteral("文字コード");
// Index 0 is Shift-JIS, which is also the encoding a new ListDocument starts in.
inline const QString kEncodingItems[] = {QStringLiteral("Shift-JIS"), QStringLiteral("UTF-8")};
inline const QString kSortFiles = QStringLiteral("ファイルを名前順に並べる");
inline const QString kNeedSeparator = QStringLiteral("区切り文字を指定して下さい");

// Name, date and size can be ordered in 3 × 2 × 1 = 6 ways, and each way is here once, so a
// further entry would repeat one. The commas are full-width and belong to the text.
inline const QString kOrderItems[] = {
    QStringLiteral("ファイル名，日付，ファイルサイズ"),
    QStringLiteral("ファイル名，ファイルサイズ，日付"),
    QStringLiteral("日付，ファイル名，ファイルサイズ"),
    QStringLiteral("日付，ファイルサイズ，ファイル名"),
    QStringLiteral("ファイルサイズ，日付，ファイル名"),
    QStringLiteral("ファイルサイズ，ファイル名，日付"),
};
// The file name is in each entry. Entry 0 has all three fields, entry 1 the name alone, and the
// last two add one field to the name.
inline const QString kFieldItems[] = {
    QStringLiteral("ファイルサイズ，ファイル名，日付"),
    QStringLiteral("ファイル名のみ"),
    QStringLiteral("ファイル名，ファイルサイズ"),
    QStringLiteral("ファイル名，日付"),
};
// Each separator item ends in "で区切る？" at the same place; the blank start
// of the last one lies under the edit box of the typed separator.
inline QString WideBlanks(int count)
{
    // U+3000 is the ideographic space, as wide as a kanji in a fixed-pitch Japanese font, so
    // WideBlanks(9) fills the room of nine kanji. A count of 0 gives an empty string.
    return QString(count, QChar(0x3000));
}
// The blanks make up for labels of different length. The first item has 1 + 4 + 9 = 14 wide
// characters before its ending; the last has 22 ASCII blanks, which fill 11 wide places at half
// width, plus 3 wide ones, again 14. The 22 must stay equal to kCustomSeparatorBlanks, or code
// that relies on that constant miscounts the start of the item.
inline const QString kSeparatorItems[] = {
    WideBlanks(1) + QStringLiteral("「タブ」") + WideBlanks(9) + QStringLiteral("で区切る？"),
    WideBlanks(1) + QStringLiteral("「カンマ」") + WideBlanks(5) + QStringLiteral(" ") +
        WideBlanks(2) + QStringLiteral("で区切る？"),
    QString(22, QLatin1Char(' ')) + WideBlanks(3) + QStringLiteral("で区切る？"),
};
// The three items above spell this ending out themselves, so new wording has to go into all four
// places.
inline const QString kSeparatorEnd = QStringLiteral("で区切る？");
// The ASCII blanks at the start of the custom separator item.
inline constexpr int kCustomSeparatorBlanks = 22;

// Selection window
inline const QString kSelectCaption = QStringLiteral("出力対象選択");
inline const QString kSelectHeading = QStringLiteral("出力Directory選択");
inline const QString kSelectOk = QStringLiteral("OK");
inline const QString kSelectAll = QStringLiteral("ALL");
inline const QString kSelectClear = QStringLiteral("ｸﾘｱ");
// The break falls inside the phrase ﾁｪｯｸはついたまま, so neither part makes sense alone. Together they
// warn that unchecking a parent folder leaves its children checked but still drops them from the
// output.
inline const QString kSelectNote1 = QStringLiteral("※親ﾌｫﾙﾀﾞを対象から外すと子ﾌｫﾙﾀﾞもﾁｪｯｸ");
inline const QString kSelectNote2 = QStringLiteral("はついたままですが対象から漏れます。");

// Find bar under the text view
inline const QString kFindNext = QStringLiteral("次を検索");
inline const QString kFindPrevious = QStringLiteral("前を検索");
inline const QString kFindMatchCase = QStringLiteral("大文字と小文字を区別");
inline const QString kMenuFont = QStringLiteral("フォント...");

// About box
inline const QString kAboutCaption = QStringLiteral("バージョン情報");
inline const QString kAboutCredit1 =
    QStringLiteral("フォルダのディレクトリリストを作成し、テキストとPDFに出力します。");
inline const QString kAboutCredit2 = QStringLiteral("Copyright (C) Quillrow の開発者");
inline const QString kAboutOk = QStringLiteral("OK");

} // namespace quillrow::app::texts
