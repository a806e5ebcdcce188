#pragma once

// The fixed texts of the listing run. Each is written once here, in UTF-8;
// the engine writes and compares them as the code page 932 bytes the
// compiler makes from it (the windows convert those back for display).

#include "platform/Cp932Literal.h"

#include <string_view>

namespace quillrow::listing::texts {

// header line label
inline constexpr std::string_view kHeaderLabel = platform::Cp932<u8"検索指定ディレクトリ： ">;
// date text of a file whose date cannot be read
inline constexpr std::string_view kDateUnavailable = platform::Cp932<u8"使用中（取得不可）">;
// notice: the start folder holds nothing
inline constexpr std::string_view kEmptyStartFolder =
    platform::Cp932<u8"検索ﾌｫﾙﾀﾞにはﾌｫﾙﾀﾞやﾌｧｲﾙが一つもありません">;
// notice: the census gave nothing
inline constexpr std::string_view kCensusFailed =
    platform::Cp932<u8"ﾌｫﾙﾀﾞ構成取得に失敗しました。">;
// question at a check point
inline constexpr std::string_view kStopQuestion = platform::Cp932<u8"処理を中止しますか？">;
// status: census
inline constexpr std::string_view kStatusCounting =
    platform::Cp932<u8"対象のﾌｫﾙﾀﾞ数を取得しています....">;
// status: walk started
inline constexpr std::string_view kStatusWalking = platform::Cp932<u8"ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成中....">;
// status: one folder being scanned
inline constexpr std::string_view kStatusSearching =
    platform::Cp932<u8"現在上記のﾌｫﾙﾀﾞ内を検索しています...">;
// status: writing the list
inline constexpr std::string_view kStatusWriting = platform::Cp932<u8"ﾃﾞｨﾚｸﾄﾘﾘｽﾄ出力中....">;
// status: finished, complete
inline constexpr std::string_view kStatusComplete = platform::Cp932<u8"ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成完了">;
// status: finished, stopped
inline constexpr std::string_view kStatusIncomplete = platform::Cp932<u8"未完成のまま終了">;
// panel caption while writing
inline constexpr std::string_view kPanelPleaseWait = platform::Cp932<u8"しばらくお待ちください。">;
// panel caption: complete
inline constexpr std::string_view kPanelComplete = platform::Cp932<u8"☆！！Congratulations！！☆">;
// panel caption: stopped
inline constexpr std::string_view kPanelIncomplete = platform::Cp932<u8"☆Mission Incomplete☆">;
// button caption while running
inline constexpr std::string_view kButtonStop = platform::Cp932<u8"中止(&E)">;
// button caption after the finish
inline constexpr std::string_view kButtonDone = platform::Cp932<u8"完了(&E)">;
// progress window caption
inline constexpr std::string_view kWindowCaption = platform::Cp932<u8"進行状況">;
// caption of the folder label
inline constexpr std::string_view kFolderLabel = platform::Cp932<u8"検索ﾌｫﾙﾀﾞ：">;
// caption of the file label
inline constexpr std::string_view kFileLabel = platform::Cp932<u8"発見ﾌｧｲﾙ：">;
// file label before the walk
inline constexpr std::string_view kWaitForCensus =
    platform::Cp932<u8"ﾌｫﾙﾀﾞ構成がわかるまでお待ち下さい。">;

// checksum of a file that cannot be read
inline constexpr std::string_view kUnreadable = platform::Cp932<u8"読取不可">;
// The status while checksums are computed, before the megabytes read.
inline constexpr std::string_view kStatusBytesRead =
    platform::Cp932<u8"ﾁｪｯｸｻﾑ計算中.... 読取済み ">;
// notice after a list with checksums, before the count
inline constexpr std::string_view kChecksumFailures =
    platform::Cp932<u8"チェックサムを計算できなかったファイル： ">;
// label of the last line with folder totals
inline constexpr std::string_view kTotalsLabel = platform::Cp932<u8"合計">;

} // namespace quillrow::listing::texts
