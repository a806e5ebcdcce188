#pragma once

// The fixed texts of the listing run, as code page 932 bytes.

#include <string_view>

namespace quillrow::listing::texts {

// header line label: "検索指定ディレクトリ： "
inline constexpr std::string_view kHeaderLabel = "\x8C\x9F\x8D\xF5\x8Ew\x92\xE8\x83"
                                                 "f\x83"
                                                 "B\x83\x8C\x83N\x83g\x83\x8A\x81"
                                                 "F ";
// date text of a file whose date cannot be read: "使用中（取得不可）"
inline constexpr std::string_view kDateUnavailable =
    "\x8Eg\x97p\x92\x86\x81i\x8E\xE6\x93\xBE\x95s\x89\xC2\x81j";
// notice: the start folder holds nothing: "検索ﾌｫﾙﾀﾞにはﾌｫﾙﾀﾞやﾌｧｲﾙが一つもありません"
inline constexpr std::string_view kEmptyStartFolder =
    "\x8C\x9F\x8D\xF5\xCC\xAB\xD9\xC0\xDE\x82\xC9\x82\xCD\xCC\xAB\xD9\xC0\xDE\x82\xE2\xCC\xA7\xB2"
    "\xD9\x82\xAA\x88\xEA\x82\xC2\x82\xE0\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
// notice: the census gave nothing: "ﾌｫﾙﾀﾞ構成取得に失敗しました。"
inline constexpr std::string_view kCensusFailed =
    "\xCC\xAB\xD9\xC0\xDE\x8D\x5C\x90\xAC\x8E\xE6\x93\xBE\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82"
    "\xB5\x82\xBD\x81"
    "B";
// question at a check point: "処理を中止しますか？"
inline constexpr std::string_view kStopQuestion =
    "\x8F\x88\x97\x9D\x82\xF0\x92\x86\x8E~\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81H";
// status: census: "対象のﾌｫﾙﾀﾞ数を取得しています...."
inline constexpr std::string_view kStatusCounting =
    "\x91\xCE\x8F\xDB\x82\xCC\xCC\xAB\xD9\xC0\xDE\x90\x94\x82\xF0\x8E\xE6\x93\xBE\x82\xB5\x82\xC4"
    "\x82\xA2\x82\xDC\x82\xB7....";
// status: walk started: "ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成中...."
inline constexpr std::string_view kStatusWalking =
    "\xC3\xDE\xA8\xDA\xB8\xC4\xD8\xD8\xBD\xC4\x8D\xEC\x90\xAC\x92\x86....";
// status: one folder being scanned: "現在上記のﾌｫﾙﾀﾞ内を検索しています..."
inline constexpr std::string_view kStatusSearching =
    "\x8C\xBB\x8D\xDD\x8F\xE3\x8BL\x82\xCC\xCC\xAB\xD9\xC0\xDE\x93\xE0\x82\xF0\x8C\x9F\x8D\xF5\x82"
    "\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7...";
// status: writing the list: "ﾃﾞｨﾚｸﾄﾘﾘｽﾄ出力中...."
inline constexpr std::string_view kStatusWriting =
    "\xC3\xDE\xA8\xDA\xB8\xC4\xD8\xD8\xBD\xC4\x8Fo\x97\xCD\x92\x86....";
// status: finished, complete: "ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成完了"
inline constexpr std::string_view kStatusComplete =
    "\xC3\xDE\xA8\xDA\xB8\xC4\xD8\xD8\xBD\xC4\x8D\xEC\x90\xAC\x8A\xAE\x97\xB9";
// status: finished, stopped: "未完成のまま終了"
inline constexpr std::string_view kStatusIncomplete =
    "\x96\xA2\x8A\xAE\x90\xAC\x82\xCC\x82\xDC\x82\xDC\x8FI\x97\xB9";
// panel caption while writing: "しばらくお待ちください。"
inline constexpr std::string_view kPanelPleaseWait =
    "\x82\xB5\x82\xCE\x82\xE7\x82\xAD\x82\xA8\x91\xD2\x82\xBF\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B";
// panel caption: complete: "☆！！Congratulations！！☆"
inline constexpr std::string_view kPanelComplete =
    "\x81\x99\x81I\x81ICongratulations\x81I\x81I\x81\x99";
// panel caption: stopped: "☆Mission Incomplete☆"
inline constexpr std::string_view kPanelIncomplete = "\x81\x99Mission Incomplete\x81\x99";
// button caption while running: "中止(&E)"
inline constexpr std::string_view kButtonStop = "\x92\x86\x8E~(&E)";
// button caption after the finish: "完了(&E)"
inline constexpr std::string_view kButtonDone = "\x8A\xAE\x97\xB9(&E)";
// progress window caption: "進行状況"
inline constexpr std::string_view kWindowCaption = "\x90i\x8Ds\x8F\xF3\x8B\xB5";
// caption of the folder label: "検索ﾌｫﾙﾀﾞ："
inline constexpr std::string_view kFolderLabel = "\x8C\x9F\x8D\xF5\xCC\xAB\xD9\xC0\xDE\x81"
                                                 "F";
// caption of the file label: "発見ﾌｧｲﾙ："
inline constexpr std::string_view kFileLabel = "\x94\xAD\x8C\xA9\xCC\xA7\xB2\xD9\x81"
                                               "F";
// file label before the walk: "ﾌｫﾙﾀﾞ構成がわかるまでお待ち下さい。"
inline constexpr std::string_view kWaitForCensus =
    "\xCC\xAB\xD9\xC0\xDE\x8D\x5C\x90\xAC\x82\xAA\x82\xED\x82\xA9\x82\xE9\x82\xDC\x82\xC5\x82\xA8"
    "\x91\xD2\x82\xBF\x89\xBA\x82\xB3\x82\xA2\x81"
    "B";

// checksum of a file that cannot be read: "読取不可"
inline constexpr std::string_view kUnreadable = "\x93\xC7\x8E\xE6\x95s\x89\xC2";
// notice after a list with checksums, before the count: "チェックサムを計算できなかったファイル： "
inline constexpr std::string_view kChecksumFailures =
    "\x83`\x83"
    "F\x83"
    "b\x83N\x83T\x83\x80\x82\xF0\x8Cv\x8EZ\x82\xC5\x82\xAB\x82\xC8\x82\xA9\x82\xC1\x82\xBD\x83t\x83"
    "@\x83"
    "C\x83\x8B\x81"
    "F ";
// label of the last line with folder totals: "合計"
inline constexpr std::string_view kTotalsLabel = "\x8D\x87\x8Cv";

} // namespace quillrow::listing::texts
