#include "lobby/menu/guide_text.h"

#include <array>

namespace menu {

namespace {

struct GuidePage {
    std::array<const char*, 3> title;               // English, Korean, Japanese
    std::vector<std::array<const char*, 3>> lines;  // each line in the three languages
    std::vector<GuidePicture> pictures;
};

// A frame of the lie pictures (90 x 50 each, one under the other).
constexpr platform::SurfaceRect LieFrame(int index) {
    return {0, index * 50, 90, index * 50 + 50};
}

const std::vector<GuidePage>& Pages() {
    static const std::vector<GuidePage> pages = {
        {{"Aiming and clubs", "조준과 클럽", "狙いとクラブ"},
         {{"Each turn the view stands behind your ball, aimed at the pin or the lay-up point.",
           "차례마다 화면은 공 뒤에서 핀(또는 끊어 갈 지점)을 향합니다.",
           "毎ターン、画面はボールの後ろからピン(または刻む地点)を向きます。"},
          {"Click a point in the view or on the map (top right) to aim there.",
           "화면이나 오른쪽 위 지도를 클릭하면 그곳을 조준합니다.",
           "画面か右上のマップをクリックすると、そこを狙います。"},
          {"The club button opens the club menu: woods go farthest, wedges highest.",
           "클럽 버튼으로 클럽 메뉴를 엽니다: 우드는 가장 멀리, 웨지는 가장 높이.",
           "クラブボタンでクラブメニューを開きます。ウッドは遠くへ、ウェッジは高く。"},
          {"On the green the putter rolls the ball. At the beginner's level the club is chosen for you.",
           "그린에서는 퍼터로 굴립니다. 초급에서는 거리에 맞는 클럽이 자동으로 골라집니다.",
           "グリーンではパターで転がします。初級ではクラブが自動で選ばれます。"}},
         {{"Image/BClub.fni", {}},
          {"Image/BClubOn.fni", {}},
          {"Image/BClub_00.fni", {}},
          {"Image/BClub_13.fni", {}}}},
        {{"The two clicks", "두 번의 클릭", "2回のクリック"},
         {{"Click the shot button: the marker rises along the gauge.",
           "샷 버튼을 클릭하면 게이지를 따라 표시가 올라갑니다.",
           "ショットボタンを押すと、ゲージの目印が上がります。"},
          {"First click: the power. The top mark is full power; stop lower for a shorter shot.",
           "첫 클릭은 힘입니다. 맨 위 표시가 최대이고, 낮게 멈추면 짧게 칩니다.",
           "1回目は強さです。上の印が最大、低く止めると短いショットになります。"},
          {"Second click: as the marker comes back down, click on the impact mark.",
           "두 번째 클릭: 표시가 내려올 때 임팩트 표시에서 클릭합니다.",
           "2回目: 目印が戻ってくるとき、インパクトの印でクリックします。"},
          {"Too early or too late there curves the ball and costs distance.",
           "너무 빠르거나 늦으면 공이 휘고 거리가 줄어듭니다.",
           "早すぎても遅すぎても球が曲がり、飛距離が落ちます。"},
          {"At the beginner's level the gauge is slow, and a small yellow mark suggests the power",
           "초급에서는 게이지가 느리고, 노란 작은 표시가 웨지와 퍼트의 힘을 알려 줍니다",
           "初級ではゲージが遅く、黄色い小さな印がウェッジとパットの強さを示します"},
          {"of wedge shots and putts (short putts need a little more than it shows).",
           "(짧은 퍼트는 표시보다 조금 더 세게).", "(短いパットは印より少し強めに)。"}},
         {{"Image/BShot.fni", {}}, {"Image/Shot/AShot060.fni", {}}, {"Image/Shot/AShot105.fni", {}}}},
        {{"Curve, spin and wind", "휘어짐, 스핀, 바람", "曲がり・スピン・風"},
         {{"The curve buttons bend the flight left or right on purpose.",
           "커브 버튼으로 공을 일부러 왼쪽이나 오른쪽으로 휘게 합니다.",
           "カーブボタンで、わざと左右に曲げられます。"},
          {"The spin buttons add back spin (the ball stops sooner) or side spin.",
           "스핀 버튼은 백스핀(공이 빨리 멈춤)이나 사이드스핀을 겁니다.",
           "スピンボタンでバックスピン(早く止まる)やサイドスピンをかけます。"},
          {"The wind box shows where the wind blows the ball, and how hard (the bars).",
           "바람 표시는 바람이 공을 미는 방향과 세기(막대)를 보여 줍니다.",
           "風の表示は、風がボールを押す向きと強さ(棒)を示します。"},
          {"Aim into the wind: a strong wind moves a high shot by many yards.",
           "바람을 감안해 조준하세요: 강한 바람은 높은 공을 크게 밀어냅니다.",
           "風上を狙いましょう。強い風は高い球を大きく流します。"}},
         {{"Image/BCurveLeft.fni", {}},
          {"Image/BCurveRight.fni", {}},
          {"Image/BSpinTrue.fni", {}},
          {"Image/AWind.fni", {200, 240, 300, 320}},
          {"Image/AWind.fni", {400, 0, 500, 80}}}},
        {{"The lie", "공이 놓인 자리", "ライ"},
         {{"Where the ball lies changes the shot: the picture beside the gauge shows the lie.",
           "공이 놓인 자리가 샷을 바꿉니다: 게이지 옆 그림이 그 자리를 보여 줍니다.",
           "ボールのある場所でショットが変わります。ゲージ横の絵がライを示します。"},
          {"From the tee and the fairway the ball flies as struck.",
           "티와 페어웨이에서는 친 만큼 날아갑니다.", "ティーとフェアウェイからは打った通りに飛びます。"},
          {"Rough and deep rough take distance; sand takes more, a buried ball most.",
           "러프와 깊은 러프는 거리가 줄고, 벙커는 더, 묻힌 공은 가장 많이 줄어듭니다.",
           "ラフと深いラフは飛距離が落ち、バンカーはさらに、埋まった球は最も落ちます。"},
          {"On the green, putt: the distance follows the power.", "그린에서는 퍼트: 거리는 힘을 따라갑니다.",
           "グリーンではパット。距離は強さで決まります。"}},
         {{"Image/GlaKind.fni", LieFrame(0)},
          {"Image/GlaKind.fni", LieFrame(1)},
          {"Image/GlaKind.fni", LieFrame(3)},
          {"Image/GlaKind.fni", LieFrame(4)},
          {"Image/GlaKind.fni", LieFrame(5)},
          {"Image/GlaKind.fni", LieFrame(6)},
          {"Image/GlaKind.fni", LieFrame(7)}}},
    };
    return pages;
}

size_t LanguageIndex(Language language) {
    return language == Language::kKorean ? 1 : language == Language::kJapanese ? 2 : 0;
}

const GuidePage& PageAt(int page) {
    const auto& pages = Pages();
    return pages[static_cast<size_t>(page < 0 ? 0 : page >= GuidePageCount() ? GuidePageCount() - 1 : page)];
}

}  // namespace

int GuidePageCount() {
    return static_cast<int>(Pages().size());
}

std::string GuideTitle(Language language, int page) {
    return PageAt(page).title[LanguageIndex(language)];
}

std::vector<std::string> GuideLines(Language language, int page) {
    std::vector<std::string> lines;
    for (const auto& line : PageAt(page).lines) {
        lines.emplace_back(line[LanguageIndex(language)]);
    }
    return lines;
}

std::vector<GuidePicture> GuidePictures(int page) {
    return PageAt(page).pictures;
}

}  // namespace menu
