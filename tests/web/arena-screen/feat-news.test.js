// Feats, level-ups, Ascension and finished quests in the arena: the Classic display's prints
// while it shows (with the server's times scaled by "cv.featPopups"), the Modern cards
// otherwise; a feat that came with the level-up being printed stands under it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { FakeClock } from '../session/fake-clock.js';
import { FeatNews } from '../../../web/arena-screen/feat-news.js';

/** A Classic display that notes its prints, Modern cards that note theirs. */
function parts({ classic = true, popups = '' } = {}) {
  const printed = [];
  const carded = [];
  const hud = {
    featPrint: (feat, ms, stack) => printed.push(['feat', feat.name, ms, stack]),
    levelPrint: (level, feats, ms) => printed.push(['level', level, feats, ms]),
    levelFeatPrint: (name, ms) => printed.push(['level feat', name, ms]),
    ascensionPrint: (ascension, ms) => printed.push(['ascension', ascension, ms]),
    questPrint: (text, rankUp) => printed.push(['quest', text, rankUp]),
  };
  const clock = new FakeClock();
  let shown = classic;
  const news = new FeatNews({
    classic: () => (shown ? hud : null),
    cards: { feat: (feat) => carded.push(['feat', feat.name]), level: (level) => carded.push(['level', level]), ascension: (n) => carded.push(['ascension', n]) },
    questCards: { done: (record) => carded.push(['quest', record.label]) },
    serverTiming: () => ({ toastSec: 4, levelUpSec: 7, maxStacked: 3 }),
    prefs: { get: (name) => (name === 'featPopups' ? popups : '') },
    clock,
  });
  return { news, printed, carded, clock, switchTo: (classicShown) => { shown = classicShown; } };
}

const FEAT = { name: 'First Blood', goal: 'Make your first kill', icon: 'skull', tier: 1, flags: 0 };
const WITH_LEVEL = { ...FEAT, name: 'Seasoned', flags: 1 };

test('the Classic display prints them for the server\'s times, the setting\'s factor applied', () => {
  const { news, printed, carded } = parts({ popups: 'longer' });
  news.feat(FEAT);
  news.ascension(2);
  news.done({ flags: 0, rank: 0, label: 'Slay three', points: 40, total: 120 });
  news.done({ flags: 2, rank: 4, label: 'Slay ten', points: 60, total: 600, rewards: ['Ember Robe'] });
  assert.deepEqual(printed, [
    ['feat', 'First Blood', 8000, 3],
    ['ascension', 2, 14000],
    ['quest', 'Quest complete: Slay three', false],
    ['quest', 'Rank 4 reached! Unlocked: Ember Robe', true],
  ]);
  assert.deepEqual(carded, [], 'no Modern card over the Classic display');
});

test('a feat earned with the level-up joins its print while it shows, later ones print apart', async () => {
  const { news, printed, clock } = parts();
  news.level(12);
  await clock.advance(2000);
  news.feat(WITH_LEVEL);
  news.feat(FEAT);
  await clock.advance(5000);
  news.feat(WITH_LEVEL);
  assert.deepEqual(printed, [
    ['level', 12, [], 7000],
    ['level feat', 'Seasoned', 5000],
    ['feat', 'First Blood', 4000, 3],
    ['feat', 'Seasoned', 4000, 3],
  ]);
});

test('without the Classic display the Modern cards take them, as after a switch of interface', () => {
  const { news, printed, carded, switchTo } = parts({ classic: false });
  news.feat(FEAT);
  news.level(3);
  news.ascension(1);
  news.done({ flags: 0, rank: 0, label: 'Slay three', points: 40, total: 120 });
  switchTo(true);
  news.level(4);
  assert.deepEqual(carded, [['feat', 'First Blood'], ['level', 3], ['ascension', 1], ['quest', 'Slay three']]);
  assert.deepEqual(printed, [['level', 4, [], 7000]]);
});
