#include "lobby/menu/menu_text.h"

#include <array>

namespace menu {

namespace {

struct Entry {
    Text id;
    const char* english;
    const char* korean;
    const char* japanese;
};

// In the order of Text, which a check below keeps.
constexpr Entry kTexts[] = {
    {Text::kNone, "", "", ""},
    {Text::kPlayNow, "Play now", "바로 시작", "すぐにプレー"},
    {Text::kNewMatch, "New match", "새 경기", "新しい試合"},
    {Text::kJoinMatch, "Join a match", "경기 참가", "試合に参加"},
    {Text::kPractice, "Practice", "연습", "練習"},
    {Text::kHowToPlay, "How to play", "플레이 방법", "遊び方"},
    {Text::kPastRounds, "Past rounds", "지난 라운드", "過去のラウンド"},
    {Text::kSettings, "Settings", "설정", "設定"},
    {Text::kQuit, "Quit", "종료", "終了"},
    {Text::kPlayNowSummary, "{1}, {2}, {3}", "{1}, {2}, {3}", "{1}、{2}、{3}"},
    {Text::kBack, "Back", "뒤로", "戻る"},
    {Text::kStartMatch, "Start match", "경기 시작", "試合開始"},
    {Text::kCourse, "Course", "코스", "コース"},
    {Text::kCourseFacts, "{1} holes, par {2}, {3} yd", "{1}홀, 파 {2}, {3}야드", "{1}H パー{2} {3}Y"},
    {Text::kHoleNumber, "Hole {1}", "{1}번 홀", "{1}番ホール"},
    {Text::kHoleFacts, "Par {1}, {2} yards", "파 {1}, {2}야드", "パー{1} {2}ヤード"},
    {Text::kHoles, "Holes", "홀", "ホール"},
    {Text::kPar, "Par", "파", "パー"},
    {Text::kHolesAll, "All", "전체", "全て"},
    {Text::kHolesFront, "Front 9", "전반 9", "前半9"},
    {Text::kHolesBack, "Back 9", "후반 9", "後半9"},
    {Text::kHolesRange, "Choose", "직접 선택", "指定"},
    {Text::kHolesFromTo, "holes {1}-{2}", "{1}-{2}번 홀", "{1}-{2}番ホール"},
    {Text::kFrom, "From {1}", "{1}번부터", "{1}番から"},
    {Text::kTo, "to {1}", "{1}번까지", "{1}番まで"},
    {Text::kMode, "Game", "경기 방식", "試合形式"},
    {Text::kModeStroke, "Stroke play", "스트로크", "ストローク"},
    {Text::kModeSkins, "Skins", "스킨스", "スキンズ"},
    {Text::kModeVegas, "Vegas", "라스베이거스", "ラスベガス"},
    {Text::kDifficulty, "Difficulty", "난이도", "難易度"},
    {Text::kLevelExpert, "Expert", "상급", "上級"},
    {Text::kLevelIntermediate, "Intermediate", "중급", "中級"},
    {Text::kLevelBeginner, "Beginner", "초급", "初級"},
    {Text::kSeats, "Players", "선수", "プレーヤー"},
    {Text::kSeatOpen, "Empty", "비어 있음", "空き"},
    {Text::kSeatMe, "Me", "나", "自分"},
    {Text::kSeatComputer, "Computer", "컴퓨터", "CPU"},
    {Text::kSeatFriend, "Friend", "친구", "友達"},
    {Text::kRookie, "Rookie", "초보", "ルーキー"},
    {Text::kAmateur, "Amateur", "아마추어", "アマチュア"},
    {Text::kPro, "Pro", "프로", "プロ"},
    {Text::kStake, "Stake {1} balls", "판돈 {1}개", "賭け {1}球"},
    {Text::kOptions, "Options", "옵션", "オプション"},
    {Text::kNearPin, "Nearest the pin", "니어리스트", "ニアピン"},
    {Text::kLongestDrive, "Longest drive", "롱기스트", "ドラコン"},
    {Text::kConcede, "Conceded putts", "컨시드", "OK パット"},
    {Text::kTeamPlay, "Team play", "팀 경기", "チーム戦"},
    {Text::kFreeGame, "Free game", "자유 경기", "フリーゲーム"},
    {Text::kObservers, "Watchers allowed", "관전 허용", "観戦を許可"},
    {Text::kObserverChat, "Watchers may chat", "관전자 채팅", "観戦者のチャット"},
    {Text::kBettingNote, "Bets and awards: 2 players or more, not beginner",
     "판돈과 시상: 2명 이상, 초급 제외", "賭けと賞: 2人以上、初級以外"},
    {Text::kHostedNote, "With a friend, this machine hosts", "친구가 있으면 이 컴퓨터가 호스트",
     "友達がいるとこのPCがホスト"},
    {Text::kNameEmpty, "Type a name", "이름을 입력하세요", "名前を入力してください"},
    {Text::kNameTooLong, "Too long (12 letters at most)", "너무 깁니다 (한글 6자까지)",
     "長すぎます (全角6文字まで)"},
    {Text::kNameQuote, "No quotation marks", "따옴표는 쓸 수 없습니다", "引用符は使えません"},
    {Text::kNameLetters, "Letters the game's language cannot show", "이 언어로 쓸 수 없는 글자입니다",
     "この言語で使えない文字です"},
    {Text::kNameTwice, "Used twice", "이름이 겹칩니다", "名前が重複しています"},
    {Text::kMatchRunning, "The match is on in the game window", "게임 창에서 경기 중입니다",
     "ゲーム画面で試合中です"},
    {Text::kStopMatch, "Stop the match", "경기 중단", "試合を中止"},
    {Text::kNoGameData, "No game data at {1}", "{1}에 게임 데이터가 없습니다",
     "{1}にゲームデータがありません"},
    {Text::kNoCourses, "The game data at {1} holds no course", "{1}의 게임 데이터에 코스가 없습니다",
     "{1}のゲームデータにコースがありません"},
    {Text::kCourseMissing, "Course {1} is not in this game's data", "코스 {1}이(가) 게임 데이터에 없습니다",
     "コース{1}がゲームデータにありません"},
    {Text::kMatchFailed, "The match could not be played: {1}", "경기를 할 수 없습니다: {1}",
     "試合ができません: {1}"},
    {Text::kClientFailed, "The game ended with an error", "게임이 오류로 끝났습니다",
     "ゲームがエラーで終了しました"},
    {Text::kHostUnreachable, "The host cannot be reached: {1}", "호스트에 연결할 수 없습니다: {1}",
     "ホストに接続できません: {1}"},
    {Text::kWrongCode, "The host did not accept the code", "호스트가 코드를 받아들이지 않았습니다",
     "ホストがコードを受け付けませんでした"},
    {Text::kAlreadyStarted, "That match has already started", "이미 시작된 경기입니다",
     "その試合はもう始まっています"},
    {Text::kLinkLost, "The link to the host was lost", "호스트와의 연결이 끊어졌습니다",
     "ホストとの接続が切れました"},
    {Text::kBadAddress, "Type the host's address, e.g. 192.168.1.20",
     "호스트 주소를 입력하세요 (예: 192.168.1.20)", "ホストのアドレスを入力してください (例: 192.168.1.20)"},
    {Text::kCodeMissing, "Type the join code the host was given", "호스트의 참가 코드를 입력하세요",
     "ホストの参加コードを入力してください"},
    {Text::kCannotStart, "Cannot start the lobby: {1}", "로비를 시작할 수 없습니다: {1}",
     "ロビーを起動できません: {1}"},
    {Text::kWaitingRoom, "Waiting for your friends", "친구를 기다리는 중", "友達を待っています"},
    {Text::kTellFriends, "Give your friends this address and code:", "친구에게 이 주소와 코드를 알려 주세요:",
     "友達にこのアドレスとコードを伝えてください:"},
    {Text::kAddressLine, "Address: {1}   Port: {2}", "주소: {1}   포트: {2}", "アドレス: {1}   ポート: {2}"},
    {Text::kCodeLine, "Code: {1}", "코드: {1}", "コード: {1}"},
    {Text::kSeatWaiting, "{1}: waiting", "{1}: 기다리는 중", "{1}: 待機中"},
    {Text::kSeatJoined, "{1}: here", "{1}: 참가함", "{1}: 参加済み"},
    {Text::kPortMapped, "The home router lets your friends in", "공유기가 친구의 접속을 열어 주었습니다",
     "ルーターが友達の接続を通します"},
    {Text::kPortNotMapped, "Friends elsewhere need TCP port {1} forwarded to this machine",
     "밖의 친구는 이 컴퓨터로 TCP 포트 {1} 포워딩이 필요합니다",
     "外部の友達にはTCPポート{1}の転送が必要です"},
    {Text::kStartNow, "Start", "시작", "開始"},
    {Text::kCancel, "Cancel", "취소", "キャンセル"},
    {Text::kJoinTitle, "Join a friend's match", "친구 경기 참가", "友達の試合に参加"},
    {Text::kHostAddress, "Host address (or paste HOST:PORT CODE)",
     "호스트 주소 (또는 HOST:PORT CODE 붙여넣기)", "ホストのアドレス (HOST:PORT CODE を貼り付けても可)"},
    {Text::kJoinCode, "Join code", "참가 코드", "参加コード"},
    {Text::kPasteHint, "Ctrl+V pastes", "Ctrl+V로 붙여넣기", "Ctrl+V で貼り付け"},
    {Text::kJoinAsPlayer, "Play", "플레이", "プレー"},
    {Text::kJoinAsWatcher, "Watch", "관전", "観戦"},
    {Text::kJoinNow, "Join", "참가", "参加"},
    {Text::kJoiningAs, "You join as {1}", "{1}(으)로 참가합니다", "{1}として参加します"},
    {Text::kResults, "Results", "결과", "結果"},
    {Text::kTotal, "Total", "합계", "合計"},
    {Text::kBalls, "Balls", "볼", "ボール"},
    {Text::kDone, "Done", "확인", "OK"},
    {Text::kNoResult, "The match ended before its last hole", "경기가 마지막 홀 전에 끝났습니다",
     "試合は最終ホールの前に終わりました"},
    {Text::kPlayer, "Player", "선수", "プレーヤー"},
    {Text::kNoRounds, "No rounds played yet", "아직 플레이한 라운드가 없습니다", "まだラウンドがありません"},
    {Text::kBestRound, "Best on {1}: {2} ({3})", "{1} 최고 기록: {2} ({3})", "{1}のベスト: {2} ({3})"},
    {Text::kRoundLine, "{1}  {2}  {3}", "{1}  {2}  {3}", "{1}  {2}  {3}"},
    {Text::kWatched, "watched", "관전", "観戦"},
    {Text::kYourName, "Your name", "이름", "名前"},
    {Text::kLanguage, "Language", "언어", "言語"},
    {Text::kDisplay, "Display", "화면", "画面"},
    {Text::kWindow, "Window", "창 모드", "ウィンドウ"},
    {Text::kFullScreen, "Full screen", "전체 화면", "全画面"},
    {Text::kScale, "Window size x{1}", "창 크기 x{1}", "ウィンドウ倍率 x{1}"},
    {Text::kScaleFit, "Window size: largest", "창 크기: 최대", "ウィンドウ倍率: 最大"},
    {Text::kSoundVolume, "Sound {1}%", "효과음 {1}%", "効果音 {1}%"},
    {Text::kMusicVolume, "Music {1}%", "배경음 {1}%", "BGM {1}%"},
    {Text::kDefaultLevel, "Difficulty of a new match", "새 경기의 난이도", "新しい試合の難易度"},
    {Text::kRelay, "Relay (optional)", "릴레이 (선택)", "中継サーバー (任意)"},
    {Text::kSave, "Save", "저장", "保存"},
    {Text::kSaved, "Settings saved", "설정을 저장했습니다", "設定を保存しました"},
    {Text::kSettingsDamaged, "The settings file was damaged: the defaults are used",
     "설정 파일이 손상되어 기본값을 사용합니다", "設定ファイルが壊れていたため初期値を使います"},
    {Text::kSettingsOtherVersion, "The settings file was from another version: the defaults are used",
     "다른 버전의 설정 파일이라 기본값을 사용합니다", "別のバージョンの設定ファイルのため初期値を使います"},
    {Text::kSettingsNotSaved, "The settings could not be saved", "설정을 저장할 수 없습니다",
     "設定を保存できません"},
    {Text::kFirstStart, "Welcome! Choose your name and language in Settings",
     "환영합니다! 설정에서 이름과 언어를 고르세요", "ようこそ! 設定で名前と言語を選んでください"},
    {Text::kGuidePage, "Page {1} of {2}", "{1} / {2} 쪽", "{1} / {2} ページ"},
    {Text::kNext, "Next", "다음", "次へ"},
    {Text::kPrevious, "Previous", "이전", "前へ"},
    {Text::kPracticeTitle, "Practice", "연습", "練習"},
    {Text::kPracticeIntro,
     "Any hole of either course, alone and without a score: play it as often as you like",
     "어느 코스의 어느 홀이든 점수 없이 혼자, 원하는 만큼 다시 칠 수 있습니다",
     "どのコースのどのホールでも、スコアなしで何度でも練習できます"},
    {Text::kPlayHole, "Play this hole", "이 홀 연습", "このホールで練習"},
};

constexpr bool InTextOrder() {
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        if (static_cast<size_t>(kTexts[i].id) != i) {
            return false;
        }
    }
    return std::size(kTexts) == static_cast<size_t>(Text::kCount);
}
static_assert(InTextOrder(), "kTexts lists every Text once, in order");

}  // namespace

Language LanguageOf(const std::string& code) {
    if (code == "KOR") {
        return Language::kKorean;
    }
    return code == "JPN" ? Language::kJapanese : Language::kEnglish;
}

std::string Say(Language language, Text text, const std::vector<std::string>& details) {
    const Entry& e = kTexts[static_cast<size_t>(text)];
    const char* chosen = language == Language::kKorean     ? e.korean
                         : language == Language::kJapanese ? e.japanese
                                                           : e.english;
    std::string out;
    for (const char* c = chosen; *c != '\0'; ++c) {
        // {N}: the N-th detail (a missing one leaves nothing).
        if (c[0] == '{' && c[1] >= '1' && c[1] <= '9' && c[2] == '}') {
            const size_t n = static_cast<size_t>(c[1] - '1');
            if (n < details.size()) {
                out += details[n];
            }
            c += 2;
            continue;
        }
        out += *c;
    }
    return out;
}

}  // namespace menu
