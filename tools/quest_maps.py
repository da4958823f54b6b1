"""The quest maps of lib/edit/q_info.txt, drawn as text (66 columns each)."""

# Q3: the bandits' camp in a clearing of the wood.
Q3 = r"""
##################################################################
#TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT#
#TTTTT,,,,TTTTTTTTTTTTTTT,,,,,,,,,,,,TTTTTTTTTTTTTTTTT,,,,TTTTTTT#
#TTT,,,,,,,,,TTTTTTTTT,,,,,,,,,,,,,,,,,,TTTTTTTTTT,,,,,,,,,,TTTTT#
#TT,,,,,,,,,,,,TTTTT,,,,,nnn,,,,,,nnn,,,,,TTTTT,,,,,,,,s,,,,,TTTT#
#T,,,<,,,,,,,,,,,,,,,,,,,nnn,,p,,,nnn,,,,,,,,,,,,,,,,,,,,,,,,,TTT#
#TT,,,,,,,,,,,TTTTT,,,,,,,,,,,,,,,,,,,,,,,,TTTT,,,,,,,,,,,,,,,TTT#
#TTTT,,,,,,TTTTTTTT,,,,,,,,,,bb,,,,,,,,,,,,,TTTTT,,,s,,,,,,,TTTTT#
#TTTTTT,,TTTTTTTTT,,,nnn,,,,,,,,,,,,,,nnn,,,,TTTTTT,,,,,,,,TTTTTT#
#TTTTTT,,TTTTTTTT,,,,nnn,,,,p,,B,,,,,,nnn,,,,,TTTTTTT,,,,TTTTTTTT#
#TTTTT,,,TTTTTTTT,,,,,,,,,,,,,,,,,,,,,,,,,,,,,TTTTTTTT,,TTTTTTTTT#
#TTTTT,,,,TTTTTTTT,,,,,,,,,,bb,,,,,,,,,,,,,,,TTTTTTTTT,,TTTTTTTTT#
#TTTTTT,,,,TTTTTTTT,,,,nnn,,,,,,,,,,nnn,,,,,TTTTTTTTTT,,,TTTTTTTT#
#TTTTTTT,,,,,TTTTTTT,,,nnn,,p,,,,,,,nnn,,,,TTTTTTTTTTT,,,,,TTTTTT#
#TTTTTTTTT,,,,,,TTTTTT,,,,,,,,,,,,,,,,,,,TTTTTTTTTTTT,,,,,,,,TTTT#
#TTTTTTTTTTT,,,,,,TTTTTT,,,,,,,,,,,,,,,TTTTTTTTTTTTT,,,s,,,,,,TTT#
#TTTTTTTTTTTTT,,,,,,,TTTTTTT,,,,,,,,TTTTTTTTTTTTTTTTT,,,,,,,,TTTT#
#TTTTTTTTTTTTTTT,,,,,,,,TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT,,,,TTTTTT#
#TTTTTTTTTTTTTTTTT,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,TTTTTTTT#
#TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT#
#TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT#
##################################################################
"""

# Q4: the drowned village, its shrine on an island of rock.
Q4 = r"""
##################################################################
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#
#w<...wwwwwwwwWWWWWWWWWWWWWWWWWWWWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#
#w.....wwwwwWWWWWWWWWWWWWWWWWWWWWWWWWwwwwwwwwwwwoooooowwwwwwwwwww#
#ww.....wwwwwwWWWWWWWWWWWWWWWWWWWWWWwwwwwwwwwwwwo.z..owwwwwwwwwww#
#www.....wwwwwwwwwwwWWWWWWWWWWWWwwwwwwwwwwwwwwwwo....owwwwwwwwwww#
#wwww.....wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwooo'oowwwwwwwwwww#
#wwwww......wwwwwwoooooowwwwwwwwwwwwwwwwwwwwwwwwww.wwwwwwwwwwwwww#
#wwwwwww.....wwwwwo.s..owwwwwwwwwwwwwwwwwwwwwwwww...wwwwwwwwwwwww#
#wwwwwwwww....wwwwo....'....wwwwwwwwwwwwwwwwwwww.....wwwwwwwwwwww#
#wwwwwwwwwww....wwoooooowww....wwwwwwwwwwwwwwww.......wwwwwwwwwww#
#wwwwwwwwwwwww.....wwwwwwwwww.....wwwwwwwwwww.....z.....wwwwwwwww#
#wwwwwwwwwwwwwww......wwwwwwwwww.....wwwwww.............wwwwwwwww#
#wwwwwwwwwwwwwwwww.......wwwwwwwwwww.........!..........wwwwwwwww#
#wwwwwwwWWWWwwwwwwww.........wwwwwwwwww...........wwwwwwwwwwwwwww#
#wwwwwWWWWWWWWwwwwwwwww...z......wwwwwwwwww....wwwwwwwwwwwwwwwwww#
#wwwwWWWWWWWWWWWwwwwwwwwwww.........wwwwwwwww..wwwwwwwwwwwwwwwwww#
#wwwwwWWWWWWWWWwwwwwwwwwwwwwwww.......wwwwwwww..wwwwwwwwwwwwwwwww#
#wwwwwwwWWWWWwwwwwwwoooooowwwwwwww......wwwwwww..wwwwwwwwwwwwwwww#
#wwwwwwwwwwwwwwwwwwwo.G..owwwwwwwwwww.....wwwwww..wwwwwwwwwwwwwww#
#wwwwwwwwwwwwwwwwwwwo....'.....wwwwwwwww....wwwww...wwwwwwwwwwwww#
#wwwwwwwwwwwwwwwwwwwoooooowwww....wwwwwwww.....wwww...wwwwwwwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwww....wwwwwwwwww....ww...wwwwwwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww....wwwwwwwwwww.......wwwwwwww#
#wwwwwwwWWWWWWWWWWWWwwwwwwwwwwwwwwwww....wwwwwwwwwwww.s...wwwwwww#
#wwwwwWWWWWWWWWWWWWWWWWwwwwwwwwwwwwwwww...wwwwwwwwwwwww...wwwwwww#
#wwwwWWWWWWWWWWWWWWWWWWWWwwwwwwwwwwwwwwww..wwwwwwwwwwwww...wwwwww#
#wwwwwWWWWWWWWWWWWWWWWWWwwwwwwwwwwwwwwwwww..wwwwwwwwwwwww..wwwwww#
#wwwwwwwWWWWWWWWWWWWWWwwwwwwwwwwwwwwwwwwwww..wwwwwwwwwwwww..wwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..wwwwwwwwwwww...wwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...wwwwwwwww...wwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...wwwwww...wwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.........wwwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.......wwwwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.ggg.wwwwwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.gg.gg.wwwwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.g.A.g.wwwwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.gS.Sg.wwwwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.gg'gg.wwwwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.......wwwwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#
##################################################################
"""

# Q5: the harbour warehouse and its rats.
Q5 = r"""
##################################################################
#oooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooo#
#o<...cc....cc....r...cc....cc........cc....cc....cc......r....o#
#o....cc....cc........cc....cc...r....cc....cc....cc...........o#
#o...........................................................r.o#
#o..bbbb..bbbb..bbbb..bbbb.......bbbb..bbbb..bbbb..bbbb........o#
#o..bbbb..bbbb..bbbb..bbbb...r...bbbb..bbbb..bbbb..bbbb....r...o#
#o.........................................r...................o#
#o..cccc..cccc.r....cccc..cccc..cccc......cccc..cccc..cccc.....o#
#o..cccc..cccc......cccc..cccc..cccc..r...cccc..cccc..cccc.....o#
#o.....r.......................................................o#
#oooooooooooo'ooooooooooooooooooooooooooooooo'ooooooooooooooooooo#
#o...........r....o.........................o.........R......cco#
#o..cccc..cccc....o..bbbb..bbbb..r..bbbb....o..cc..cc..cc....cco#
#o..cccc..cccc....o..bbbb..bbbb.....bbbb....o..cc..cc..cc......o#
#o........r.......'.....................r...o.........r........o#
#o..bbbb..bbbb....o..cccc..cccc.....cccc....'..cc..cc..cc..r...o#
#o..bbbb..bbbb....o..cccc..cccc..r..cccc....o..cc..cc..cc......o#
#o.....r..........o...........r.............o.....Y............o#
#o................o.........................o.............r....o#
#oooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooo#
##################################################################
"""

# Q6: the misty wood, a way through to the far side.
Q6 = r"""
##################################################################
#TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT#
#T<,,,TTTTTTTTTTTTTT,,,,,,,TTTTTTTTTTTTT,,,,,,,,,TTTTTTTTTTTTTTTT#
#T,,,,,,,TTTTTTTTT,,,,TTT,,,,TTTTTTTTT,,,,TTTTT,,,,TTTTTTTTTTTTTT#
#TT,,,,,,,,TTTTTT,,,TTTTTTT,,,,TTTTTT,,,TTTTTTTT,,,,,,TTTTTTTTTTT#
#TTTT,,,,,,,,,TT,,,TTTTTTTTTT,,,TTTT,,,TTTTTTTTTTTT,,,,,TTTTTTTTT#
#TTTTTTT,,,,,,,,,,TTTTTTTTTTTT,,,,,,,,TTTTTTTTTTTTTTT,,,,TTTTTTTT#
#TTTTTTTTTT,,,c,,TTTTTTTTTTTTTTT,,,,,TTTTTTTTTTTTTTTTTT,,,TTTTTTT#
#TTTTTTTTTTTT,,,TTTTTTTTTTTTTTTTTT,,TTTTTTTTTTTTTTTTTTT,,,,TTTTTT#
#TTTTTTTTTTTTT,,,TTTTTTTTTTTTTTTTT,,TTTTTTTTT,,,,,TTTTTT,,,,TTTTT#
#TTTTTTTTTTTTTT,,,TTTTTTTTTTTTTTTT,,TTTTTTT,,,,,,,,,TTTTT,,,TTTTT#
#TTTTTTTTTTTTTTT,,,,TTTTTTTTTTTTT,,,TTTTTT,,,TTTT,,,,TTTT,,,TTTTT#
#TTTTTTTTTTTTTTTTT,,,,TTTTTTTTTT,,,TTTTTT,,,TTTTTTT,,,TTT,,,TTTTT#
#TTTTTTTTTTTTTTTTTTT,,,,,,TTTTT,,,TTTTTT,,,TTTTTTTTT,,,TT,C,TTTTT#
#TTTTTTTTTTTTTTTTTTTTTTT,,,,,,,,,TTTTTT,,,TTTTTTTTTTT,,,,,,,TTTTT#
#TTTTTTTTTTTTTTTTTTTTTTTTTT,,,,,TTTTTT,,,TTTTTTTTTTTTTT,,,,,TTTTT#
#TTTTTTTTTTTTTTTTTTTTTTTTTTT,,,TTTTTT,,,TTTTTTTTTTTTTTTTT,,,TTTTT#
#TTTTTTTTTWWWWWTTTTTTTTTTTTT,*,TTTTT,,,TTTTTTTTTTTTTTTTTT,,,TTTTT#
#TTTTTTTWWWWWWWWWTTTTTTTTTT,,,,TTTT,,,,TTTTTTTTTTTTTTTTTT,,,TTTTT#
#TTTTTTWWWWWWWWWWWwwTTTTTT,,TT,,,,,,,TTTTTTTTTTTTTTTTTTT,,,TTTTTT#
#TTTTTTTWWWWWWWWWwwwww,,,,,,TTTT,,,,TTTTTTTTTTTTTTTTTTT,,,TTTTTTT#
#TTTTTTTTTWWWWWWwww,,,,TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT,,,TTTTTTTT#
#TTTTTTTTTTTTTTT,,,,TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT,,,,TTTTTTTTT#
#TTTTTTTTTTTTTT,,,TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT,,,,TTTTTTTTTTT#
#TTTTTTTTTTTTT,,,TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT,,,,,TTTTTTTTTTTTT#
#TTTTTTTTTTTT,,,TTTTTTTTTTTTTTTTTTTTTTTTTTT,,,,,c,TTTTTTTTTTTTTTT#
#TTTTTTTTTTT,,,TTTTTTTTTTTTTTTTTTTTTTTTT,,,,,TTTTTTTTTTTTTTTTTTTT#
#TTTTTTTTTT,,,,,TTTTTTTTTTTTTTTTTTTTTT,,,,TTTTTTTTTTTTTTTTTTTTTTT#
#TTTTTTTTT,,,,,,,,TTTTTTTTTTTTTTTTTT,,,,TTTTTTTTTTTTTTTTTTTTTTTTT#
#TTTTTTTT,,,TTT,,,,,TTTTTTTTTTTTTT,,,,TTTTTTTTTTTTTTTTTTTTTTTTTTT#
#TTTTTTT,,,TTTTTTT,,,,,,TTTTTTTT,,,,TTTTTTTTTTTTTTTTTTTTTTTTTTTTT#
#TTTTTT,,,TTTTTTTTTTT,,,,,,,,,,,,,TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT#
#TTTTTT,,,TTTTTTTTTTTTTT,,,C,,,,TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT#
#TTTTTTT,,,TTTTTTTTTTTTTTTT,,,,,,,,TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT#
#TTTTTTTT,,,,TTTTTTTTTTTTTTTTTTT,,,,,,,TTTTTTTTTTTTTTTTTTTTTTTTTT#
#TTTTTTTTTT,,,,TTTTTTTTTTTTTTTTTTTTT,,,,,,,,TTTTTTTTTTTTTTTTTTTTT#
#TTTTTTTTTTTT,,,,,TTTTTTTTTTTTTTTTTTTTTTTT,,,,,,,TTTTTTTTTTTTTTTT#
#TTTTTTTTTTTTTTT,,,,,TTTTTTTTTTTTTTTTTTTTTTTTTT,,,,,,TTTTTTTTTTTT#
#TTTTTTTTTTTTTTTTTT,,,,,,TTTTTTTTTTTTTTTTTTTTTTTTTTT,,,c,TTTTTTTT#
#TTTTTTTTTTTTTTTTTTTTTT,,,,,,,TTTTTTTTTTTTTTTTTTTTTTTTTT,,,,TTTTT#
#TTTTTTTTTTTTTTTTTTTTTTTTTTTT,,,,,,,,TTTTTTTTTTTTTTTTTTTTTT,,,TTT#
#TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT,,,,,,,,,,,,,,,,,,,,,,,,>,TT#
#TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT#
##################################################################
"""

# Q7: the fallen mine and the knight who holds it.
Q7 = r"""
##################################################################
#gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg#
#g<..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg#
#g....ggggggg.....gggggggggggggg%%%%gggggggggggggggggggggggggggg#
#gg...r....g..h..ggggggggg.......%%%%gggggggggg......ggggggggggg#
#ggg.......r.....r...........h..........rr.........H..gggggggggg#
#gggg..ggggg.....gggggggggg.......%%ggggggggggggg.......gggggggg#
#ggggg.gggggggggggggggggggggggggg%%%gggggggggggggggg..r..ggggggg#
#ggggg.ggggggggggggggggggggggggggggggggggggggggggggggg...ggggggg#
#gggg...gggggggggggg......gggggggggggggggggggggggggggg....gggggg#
#ggg..h..ggggggggg....r.....ggggggggg%%%%ggggggggggggggg...ggggg#
#ggg.....gggggggg...gggggg...gggggg........ggggggggggggg...ggggg#
#gggg...ggggggggg..gggggggg....rr....h.......gggggggggg...gggggg#
#ggggg.rggggggggg.ggggggggggggggggggggggg......ggggggg...ggggggg#
#ggggg..gggggggg..ggggg%%%%gggggggggggggggg.....gggg....gggggggg#
#gggggg..ggggggg.gggggg%%%%ggggggggggggggggggg........ggggggggggg#
#ggggggg..ggggg..ggggggggggggggggggggggggggggggg....ggggggggggggg#
#gggggggg..........gggggggggggggggggggggggggggggg..gggggggggggggg#
#gggggggggg..H...ggggggggggggggggg%%%%gggggggggggg..ggggggggggggg#
#ggggggggggg...gggggggggggggggggg%%%%%%gggggggggggg..gggggggggggg#
#gggggggggggg.ggggggggggggggggggggggggggggggggggggg...ggggggggggg#
#gggggggggggg..gggggggggggggggggggggggggggggggggggggg..gggggggggg#
#ggggggggggggg..ggggggggggggggg.......ggggggggggggggg...ggggggggg#
#gggggggggggggg...gggggggggg.....T......ggggggggggggg...ggggggggg#
#ggggggggggggggg....ggggggg...r.....r.....ggggggggggg..gggggggggg#
#gggggggggggggggggg...ggg.........h..........ggggggg..ggggggggggg#
#gggggggggggggggggggg.......gggggg......ggg....ggg...gggggggggggg#
#ggggggggggggggggggggggg..gggggggggggg...gggg.........ggggggggggg#
#gggggggggggggggggggggg..ggggggggggggggg..ggggggg...ggggggggggggg#
#ggggggggggggggggggggg..gggg%%%%ggggggggg..ggggggggggggggggggggg#
#gggggggggggggggggggg..gggggg%%%%gggggggggg..gggggggggggggggggggg#
#ggggggggggggggggggg..ggggggggggggggggggggggg..gggggggggggggggggg#
#gggggggggggggggggg..gggggggggggggggggggggggggg..gggggggggggggggg#
#ggggggggggggggggg..ggggggggggggggggggggggggggggg..gggggggggggggg#
#gggggggggggggggg..ggggggggggggggggggggggggggggggg...gggggggggggg#
#ggggggggggggggg..ggggggggggggggggggggggggggggggggg....gggggggggg#
#gggggggggggggg..gggggggggggggggggggggggggggggggggggg....gggggggg#
#ggggggggggggg..r..ggggggggggggggggggggggggggggggggggggg...gggggg#
#gggggggggggg.......gggggggggggggggggggggggggggggggggggggg..ggggg#
#ggggggggggg....O....ggggggggggggggggggggggggggggggggggggg..ggggg#
#gggggggggggg.......gggggggggggggggggggggggggggggggggggggg.H.gggg#
#gggggggggggggg...ggggggggggggggggggggggggggggggggggggggggg..gggg#
#gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg#
##################################################################
"""

# Q8: the temple under the sand, the stolen seal on its altar.
Q8 = r"""
##################################################################
#----------------------------------------------------------------#
#-<-----RR-------------------------------------------RR----------#
#---------------kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk--------------#
#------RR-------k.................................k-------RR-----#
#---------------k..v........G.........G........v..k--------------#
#---------------k..kkkkkkkkkkkkk'kkkkkkkkkkkkkkk...k--------------#
#---------------k..k.............................k..k------------#
#-----------kkkkk..k..S.......z.......z......S...k..kkkkk--------#
#-----------k......k.............................k......k--------#
#-----------k......kkkkkkkkkkkkk...kkkkkkkkkkkkkkk......k--------#
#-----------k...v.......k.......,.......k...........v...k--------#
#-----------kkk'kkkkk...k...kkkkkkkkk...k...kkkkk'kkkkkkk--------#
#-------------.-----k...k...k.......k...k...k-----.--------------#
#-------------'-----k...k...k...A...k...k...k-----'-------RR-----#
#---------kkkkkkk---k...'...k..x.x..k...'...k---kkkkkkk----------#
#---------k.....k---k...k...k.......k...k...k---k.....k----------#
#---------k..S..kkkkk...k...kkkk'kkkk...k...kkkkk..S..k----------#
#---------k.............k...............k.............k----------#
#---------k.....kkkkkkkkkkkkkkkk.kkkkkkkkkkkkkkkk.....k----------#
#---------kkkkkkk-------------k...k-------------kkkkkkk----------#
#-----------------------------k.z.k------------------------------#
#-----------------------------k...k------------------------------#
#-----RR----------------------k...k-------------------------RR---#
#-----------------------------kk'kk------------------------------#
#----------------------------------------------------------------#
#----------------------G------------------------G----------------#
#----------------------------------------------------------------#
#--------RR---------------------------RR-------------------------#
#----------------------------------------------------------------#
#----------------------v----------------------------v------------#
#----------------------------------------------------------------#
#----------------------------------------------------------------#
#-----------RR-------------------------------------------RR------#
#----------------------------------------------------------------#
#----------------------------------------------------------------#
#----------------------------------------------------------------#
#----------------------------------------------------------------#
#----------------------------------------------------------------#
#----------------------------------------------------------------#
#----------------------------------------------------------------#
#----------------------------------------------------------------#
#----------------------------------------------------------------#
##################################################################
"""

# Q9: the north watchtower, taken by the grey-fang clan.
Q9 = r"""
##################################################################
#MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM#
#MMMMMMMMMMMMM.......MMMMMMMMMMMMMMMMMMMMMMMMMMM.......MMMMMMMMMM#
#MMMMMMMMMM.............MMMMMMMMMMMMMMMMMMMMM.............MMMMMMM#
#MMMMMMMM...................kkkkkkkkkkkk.....................MMMM#
#MMMMMM.....................k..........k......................MMM#
#MMMMM......o...............k..a....a..k.................o.....MM#
#MMMM.......................k..........k........................M#
#MMM.................kkkkkkkk....kk....kkkkkkkk.................M#
#MM..................k.........................k.................#
#M...................k...p.......K.......p.....k.................#
#M...........o.......k.........................k........o........#
#M...................kkkkkk+kkkkkk..kkkkkk+kkkkk.................#
#M.......................k.........o........k....................#
#M.......................k...p.........p....k........o...........#
#M.......................k..................k....................#
#M..........o............kkkkkkkkk++kkkkkkkkk....................#
#M...............................................................#
#MM.......................o.......o..............................#
#MMM.........................................................o...#
#MMMM............................................................#
#MMMMMM..........................<...............................#
##################################################################
"""

MAPS = {3: Q3, 4: Q4, 5: Q5, 6: Q6, 7: Q7, 8: Q8, 9: Q9}


def rows_of(text):
    rows = [r for r in text.split("\n") if r]
    return rows


def normalised(text):
    """The map at exactly 66 columns and a multiple of 22 rows, walled round."""
    rows = rows_of(text)
    fixed = []
    for r in rows:
        inner = r[1:-1]
        if len(inner) < 64:
            inner = inner + inner[-1] * (64 - len(inner))
        fixed.append("#" + inner[:64] + "#")
    want = (len(fixed) + 21) // 22 * 22
    if len(fixed) > 22 and abs(len(fixed) - (want - 22)) < abs(len(fixed) - want):
        want -= 22
    while len(fixed) > want:
        del fixed[1]
    while len(fixed) < want:
        fixed.insert(-1, fixed[-2])
    fixed[0] = fixed[-1] = "#" * 66
    return fixed
