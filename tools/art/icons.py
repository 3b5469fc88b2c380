"""Small pictures drawn as pixel grids, shared by the map, the menus and the locks on buildings."""
from canvas import Canvas
from enemies import BONE, HIDE
from palette import BLUE, FLESH, GEM, GREEN, PALE_STONE, STONE

COLOURS = dict(
    b=BLUE,
    B=(BLUE, 2),
    c=GEM,
    C=(GEM, 3),
    d=(GEM, -2),
    m=STONE,
    M=(PALE_STONE, 1),
    n=(STONE, -2),
    f=GREEN,
    F=(GREEN, 2),
    p=FLESH,
    h=HIDE,
    H=(HIDE, 1),
    x=BONE,
)

GRIDS = {
    "crown": "G...G...G g..ggG..G gg.ggG.GG ygggggggG ygrgcgrgG yyyyyyggg",
    "coin": "..gGGG.. .gggggG. yggGgggG yggGgygG yggGgygG ygggyygg .yggggg. ..yyyy..",
    "gem": "..cCCC.. .ccCCoC. dcccCCCC ddcccccC .ddcccc. ..ddcc.. ...dc...",
    "stone": "...MMMM... ...mmmM... ...nnnm... .MMMMMMMM. .mmmMnmmM. .nnnmnnnm.",
    "iron": "IIIIIIIIII .jiiiiiii. ...jiii... ...jii.... ..jjiiii.. .jjjjjiii.",
    "hermit": "...rR.... ...rrR... ..rrrrR.. rrrrrrrRR ..pkpkp.. ..Opppo.. ..OOooo.. ...Ooo... ....o....",
    "horse": "...W.W... ..vwwW... .kvwwwW.. .kwwkwwW. kkwwwwwwW kvwww.vww kvwww.... vvwwwW...",
    "horn": "........GG .......ggG g.....yggG yg...ygggG .yggggggg. ..yyyyyy..",
    "ballista": ".....j.... ....O.i... ...O...i.I WWWWWWWWII ...O...i.I ....O.i... .....j....",
    "baker": "..tTTTTT.. .tTuTTuTT. tttuttutTT uttttttttt .uuuuuuuu.",
    "knight": "IIIIIIII ibbgbbBI ibbgbbBI iggggggI ibbgbbbI .ibgbbi. ..igbi.. ...ii...",
    "hourglass": "WWWWWWW .B...B. .BgggB. ..BgB.. ...g... ..B.B.. .B.g.B. .BgggB. wwwwwww",
    "lock": "..iIII.. .i....I. .j....i. gggggGGG yggkkggG yggkkggg ygggkggg yyyyyyyy",
    "save": ".......oo ......ooO .....ooO. ....ooO.. ...ooO... ...oO.... ..O...... .k....... kkk......",
    "cloud": "....ooo.... ..ooooooo.. .ooooooooo. Ooooooooooo .OOOOOOOOO.",
    "warning": "....G.... ...ggG... ...gkG... ..ggkgG.. ..ggkgG.. .ggggggG. .gggkggG. yyyyyyyyy",
    "check": ".......FF ......FF. FF...FF.. .FF.FF... ..fff.... ...f.....",
    "cross": "RR...RR .RR.RR. ..rrr.. ..rrr.. .rr.rr. rr...rr",
    "skull": ".oooooo. Oooooooo OkkookkO OkkookkO OOokkooO .OOoooO. .O.O.O..",
    "sun": "....g.... .g.....g. ...gGG... ..gggGG.. g.ggggG.g ..ygggg.. ...yyg... .g.....g. ....g....",
    "moon": "..ooo... .ooO.... ooO..... ooO..... ooO..... Oooo...o .Ooooooo ..OOOO..",
    "player": "..g.g.g.. ..ggggG.. ..ppppp.. ..pkpkp.. ..ppppp.. .oOrrrOo. rrrrrrrRR rrrrrrrrR",
    "coop": "g.g...g.g ggG...ggG ppp...ppp ppp...ppp rrR...bbB rrrR.bbbB rrrr.bbbb",
    "gear": "...iII... .i.iiI.I. ..iiiiI.. jiii.iiII jji...iiI jjii.iiii ..jiiii.. .j.jji.i. ...jjj...",
    "dice": "oooooooo okkooooo okkooooo oookkooo oookkooo oooookko oooookko OOOOOOOO",
    "star": "....G.... ....G.... ...ggG... gggggGGGG .ygggggg. ..ygggg.. ..yg.gg.. .yy...yg.",
    "statue": "...MM... ...mM... .mmmmMM. .m.mM.M. ...mM... ..mmmM.. ..nmmM.. .MMMMMM. nnnnnmmm",
    "portal": "x.......x .h..x..H. .hhhhHHH. hhkeeekHH hhekkkeHH hhekekeHH hhekeeeHH hhkekkkHH",
    "cave": "....mM.... ..mmmmMM.. .nmmmmmmM. .nmkkkkmM. nnkekkekmM nnkkkkkkmM nnkkkkkkmm",
    "boat": "....wrr... ..ooooo... ..oooooo.. ..OOOooo.. ....w..... WWWWWWWWWW .vwwwwwww. ..vvvvvv..",
    "lighthouse": "...r... ..rrR.. l.lll.l ..jjj.. ..OoM.. ..rrR.. ..OoM.. .rrrrR. .OOooM.",
    "keep": "M.M.M.M mmmmmMM .nmmmM. .nmlmM. .nmmmM. .nmmmM. nnmkmmM nnmkmmM",
    "decay": "M........ mM....... mmM..f... nmmM.Mf.. nfmmmmM.. nfmnmmmM. ffnnmnfmM",
    "dog": ".....w.W.. w....wwW.. w....wkwWk .wwwwwwww. .vwwwwo... .v.v.w.w.. .o.o.o.o..",
    "hammer": "iiIIIIII jicicciI jjjjjiii ...wW... ...wW... ...vw... ...wW... ...gG...",
    "question": ".oooo. oo..oo ....oo ...oo. ..oo.. ...... ..oo..",
    "burst": "R...g...R .r.ggg.r. ..gGGGg.. ggGGoGGgg ..gGGGg.. .r.ggg.r. R...g...R",
    "leaf": ".....FFF ...FFFFF ..fFFfFF .ffFfFF. .fffFFF. .ffff... w.......",
}


def icon(name, size=14):
    rows = GRIDS[name].split()
    return Canvas.centred(size, size).grid(-(len(rows[0]) // 2), -(len(rows) // 2), GRIDS[name], **COLOURS).outline()
