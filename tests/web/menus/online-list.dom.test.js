import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

installPage({ body: '' });
const { friends, onlineList, onlineMarks, onlineRailGroups } = await import('../../../web/menus/index.js');

const player = (name, where, extra = {}) => ({ playerId: name.length, name, where, team: 1, class: 0, level: 5, realLevel: 5, ...extra });
const online = [
  player('Zed', 0),
  player('Ayla', 255),
  player('Bram', 3, { team: 2 }),
  player('Cora', 253),
  player('Bot Ash', 3, { bot: true }),
  player('Dax', 255, { level: 4, realLevel: 9 }),
];
const arenaTitle = (id) => (id === 3 ? 'Fort Caldera' : undefined);
const rows = (element) => [...element.querySelectorAll('.online-row')].map((row) => row.textContent);

beforeEach(() => localStorage.clear());

test('the study list: no bots, tavern first, then arenas and matches, then the study', () => {
  const client = { guildTags: new Map([['bram', { tag: 'OAK' }]]), titles: new Map([['ayla', { title: 'Warden' }]]) };
  const list = onlineList(online, { own: 'Ayla', arenaTitle, marks: onlineMarks(client) });
  assert.equal(list.querySelector('h3').textContent, 'Online (5)');
  assert.deepEqual(rows(list), [
    'Ayla (you) Warden Magician 5 Tavern',
    'Dax Magician 4 Tavern',
    'Bram [OAK] Magician 5 Fort Caldera · Order',
    'Cora Magician 5 A private match',
    'Zed Magician 5 Study',
  ]);
  assert.equal(list.querySelector('.online-class[title]').title, 'Level sync: plays as level 4 (real level 9)');
  assert.equal(list.querySelector('.star, .online-portrait'), null, 'the study list has no stars or portraits');
});

test('the rail: friends first, stars, join cards for arenas, and the search', () => {
  const joined = [];
  const options = { own: 'Ayla', arenaTitle, search: '', onJoin: (id) => joined.push(id) };
  friends.star('ZED');
  const groups = onlineRailGroups(online, options);
  assert.deepEqual(groups.map((group) => group.querySelector('h4').textContent), ['Friends (1)', 'In the tavern (2)', 'In arenas (2)']);
  const [own, dax] = groups[1].querySelectorAll('.online-row');
  assert.deepEqual([own.textContent.includes('(you)'), own.querySelector('.star'), dax.querySelector('.star')?.title],
    [true, null, 'Star Dax as a friend: listed first, and the arena they are in is starred (only you see it)'], 'no star on the own row');
  const join = [...groups[2].querySelectorAll('.join-card')];
  assert.equal(join.length, 1, 'a private match has no join card');
  join[0].click();
  assert.deepEqual(joined, [3]);
  groups[0].querySelector('.star').click();
  assert.deepEqual(friends.list(), [], 'starring a friend again unstars');

  assert.deepEqual([...groups[1].querySelectorAll('.online-portrait')].map((portrait) => [portrait.dataset.sprite, portrait.childElementCount]),
    [['10', 0], ['10', 0]], 'each rail row has its class look\'s portrait, empty while the sprite is not drawn');

  assert.equal(onlineRailGroups(online, { ...options, search: ' qq ' })[0].textContent, 'Nobody online matches "qq".');
  assert.equal(onlineRailGroups([player('Ayla', 255)], options)[0].textContent, 'Nobody else is online right now.');
});

test('voice marks beside the names of players in a voice channel', () => {
  const players = [player('Ayla', 255, { playerId: 11 }), player('Bram', 3, { playerId: 12 }), player('Zed', 0, { playerId: 13 })];
  const client = { voicePresence: { s: 1, who: [[11, 1], [12, 4 | 16], [13, 8]] } };
  const list = onlineList(players, { own: 'Ayla', arenaTitle, marks: onlineMarks(client) });
  const marks = [...list.querySelectorAll('.online-row')].map((row) => row.querySelector('.voice-mark')?.className ?? '');
  assert.deepEqual(marks, ['voice-mark', 'voice-mark team muted', ''], 'muted alone, in no channel, gives no mark');
  assert.equal(list.querySelector('.voice-mark.team').title, 'In voice with your team (sound off)');
});
