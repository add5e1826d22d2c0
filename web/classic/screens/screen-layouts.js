/**
 * Where things stand on the Classic screens, in logical pixels (rectangles x, y, w, h).
 */

const box = (x, y, w, h) => Object.freeze({ x, y, w, h });
const span = (x0, y0, x1, y1) => box(x0, y0, x1 - x0, y1 - y0);

export const LOGIN_LAYOUT = Object.freeze({
  dialog: Object.freeze({ x: 160, y: 167 }),
  account: box(235, 179, 220, 24),
  password: box(235, 212, 220, 24),
  remember: box(386, 245, 24, 24),
  ok: box(238, 273, 54, 28),
  cancel: box(320, 273, 92, 28),
  interfaceLine: box(200, 440, 240, 18),
  noticeY: 463,
  status: Object.freeze({ x: 320, y: 322 }),
  creditY: 377,
  linkGap: 75,
  banners: Object.freeze({ top: 393, step: 13, rows: 2, width: 560 }),
  linksY: 424,
  community: Object.freeze({ x: 14, y: 194 }),
});

export const STUDY_LAYOUT = Object.freeze({
  statues: Object.freeze([
    Object.freeze({ sheet: 'Statues/Large.pcx', at: Object.freeze({ x: 542, y: 88 }), hot: span(542, 88, 618, 214), cell: Object.freeze({ w: 76, h: 126 }) }),
    Object.freeze({ sheet: 'Statues/Medium.pcx', at: Object.freeze({ x: 442, y: 101 }), hot: span(442, 101, 502, 213), cell: Object.freeze({ w: 60, h: 112 }) }),
    Object.freeze({ sheet: 'Statues/Small.pcx', at: Object.freeze({ x: 361, y: 111 }), hot: span(361, 111, 410, 212), cell: Object.freeze({ w: 49, h: 101 }) }),
  ]),
  previous: box(430, 446, 20, 20),
  next: box(612, 446, 20, 20),
  pagerLabel: Object.freeze({ x: 531, y: 449 }),
  info: Object.freeze({ x: 20, y: 448, step: 16 }),
  menu: Object.freeze([
    Object.freeze({ id: 'credits', label: 'Credits' }),
    Object.freeze({ id: 'exit', label: 'Exit' }),
    Object.freeze({ id: 'tavern', label: 'Tavern' }),
    Object.freeze({ id: 'scores', label: 'High Scores' }),
    Object.freeze({ id: 'settings', label: 'Settings' }),
    Object.freeze({ id: 'character', label: 'Character' }),
  ]),
  selectedFrame: 'rgba(255,230,160,0.7)',
});

export const TAVERN_LAYOUT = Object.freeze({
  matchesTab: box(4, 2, 88, 28),
  buttonsY: 270,
  buttonX: Object.freeze({ first: 24, second: 94, third: 164, back: 304, exit: 374 }),
  list: Object.freeze({
    headerY: 36, top: 48, step: 11, rows: 18,
    columns: Object.freeze({ marker: 15, number: 23, name: 45, level: 205, players: 250, mode: 295, time: 370, bots: 415 }),
    headers: Object.freeze({ number: 15, bots: 410 }),
  }),
  status: Object.freeze({ x: 15, y: 253 }),
  detail: Object.freeze({
    title: Object.freeze({ x: 230, y: 32 }), info: Object.freeze([47, 57]), teamsY: 71, teamX: Object.freeze([132, 197, 262]),
    teamNameY: 131, roster: Object.freeze({ y: 143, step: 9, x: 132 }), botFill: Object.freeze({ x: 16, y: 78 }),
  }),
  who: Object.freeze({ title: Object.freeze({ x: 545, y: 14 }), top: 32, step: 12, name: 465, level: 565, place: 623, bottom: 458, border: 13 }),
  chat: Object.freeze({ x: 15, top: 310, bottom: 454, step: 11, width: 435 }),
  input: box(15, 460, 305, 14),
  community: Object.freeze({ right: 450, y: 459 }),
});

export const CHARACTER_LAYOUT = Object.freeze({
  delete: span(559, 98, 623, 118),
  save: span(559, 158, 623, 178),
  exit: span(559, 188, 623, 208),
  researchButton: span(25, 439, 153, 459),
  readyButton: span(414, 439, 542, 459),
  back: span(419, 439, 483, 459),
  next: span(489, 439, 553, 459),
  cancel: span(559, 439, 623, 459),
  classButtonsY: 195,
  pictureChoices: Object.freeze({ x: 25, step: 100, count: 6, y: 195 }),
  tabs: Object.freeze({ at: Object.freeze({ x: 0, y: 212 }), spells: box(8, 214, 88, 28), research: box(96, 214, 92, 28) }),
  name: Object.freeze({ x: 80, y: 17 }),
  level: Object.freeze({ x: 80, y: 126 }),
  className: Object.freeze({ x: 80, y: 145 }),
  portrait: Object.freeze({ x: 35, y: 35 }),
  statistics: Object.freeze({ labelX: 143, valueX: 263, rows: Object.freeze([35, 52, 89, 106]) }),
  stats: Object.freeze({ x: 384, y: 20, step: 16, valueRight: 516, minus: 522, plus: 540, summaryY: 182 }),
  lists: Object.freeze({ title: Object.freeze({ x: 20, y: 240 }), marker: 15, name: 25, level: 175, top: 258 }),
  ready: Object.freeze({ title: Object.freeze({ x: 250, y: 240 }), marker: 245, name: 255, top: 258 }),
  known: Object.freeze({ title: Object.freeze({ x: 450, y: 240 }), marker: 445, name: 455, top: 258 }),
  resetStats: Object.freeze({ x: 412, y: 193 }),
  research: Object.freeze({ picks: Object.freeze({ x: 20, y: 240 }), listsTitle: Object.freeze({ x: 20, y: 260 }), knownTitle: Object.freeze({ x: 175, y: 260 }), top: 278, spells: Object.freeze({ x: 350, y: 260 }) }),
  rowStep: 13,
  message: Object.freeze({ x: 320, y: 420 }),
  unsaved: Object.freeze({ x: 556, y: 210 }),
  creation: Object.freeze({
    title: Object.freeze({ x: 320, y: 15 }), promptY: 200, rules: Object.freeze([Object.freeze({ x: 320, y: 250 }), Object.freeze({ x: 320, y: 267 })]),
    error: Object.freeze({ x: 320, y: 300 }), classPrompt: Object.freeze({ x: 320, y: 173 }), classNamesY: 290, classDescription: Object.freeze([315, 332]),
    classNoteY: 352, nameInput: box(250, 197, 160, 18),
  }),
});

/** The class buttons' x by how many classes are offered. @param {number} count */
export function classButtonXs(count) {
  if (count >= 7) return [5, 95, 185, 275, 365, 455, 545];
  if (count === 6) return [25, 125, 225, 325, 425, 525];
  if (count === 5) return [75, 175, 275, 375, 475];
  return [125, 225, 325, 425].slice(0, Math.max(0, count));
}
