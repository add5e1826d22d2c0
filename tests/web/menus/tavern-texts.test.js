import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { expBannerText, expFactorFor, expTagText, studyNoteText } from '../../../web/menus/rules/index.js';
import { chatToSend } from '../../../web/menus/tavern-chat.js';

describe('experience events', () => {
  const now = 1_000_000_000_000;
  const inSeconds = (s) => now / 1000 + s;
  const event = {
    multiplier: 2, pct: 0, arenaId: 3, arenaName: 'Fort Caldera', label: 'Weekend', endsAt: inSeconds(600),
    alsoMultiplier: 1, alsoPct: 150, alsoArenaId: 0, alsoEndsAt: inSeconds(60),
  };

  test('an arena earns the larger of the events that run there', () => {
    assert.equal(expFactorFor(event, 3, now), 2);
    assert.equal(expFactorFor(event, 7, now), 1.5, 'arena 0 is every arena; pct gives hundredths');
    assert.equal(expFactorFor(event, 7, now + 61_000), 0, 'an event past its end counts no more');
    assert.equal(expFactorFor(null, 3, now), 0);
    assert.equal(expFactorFor({ ...event, multiplier: 1, alsoMultiplier: 0, alsoPct: 0 }, 3, now), 0, 'a multiplier of 1 is no event');
  });

  test('the tag and the banner', () => {
    assert.equal(expTagText(2), '2× XP');
    assert.equal(expTagText(1.5), '1.5× XP');
    assert.equal(expBannerText(event, now), 'Weekend: 2× XP in Fort Caldera for 10 more minutes · Weekend: 1.5× XP in every arena for 1 more minute');
    assert.equal(expBannerText(null, now), '');
  });
});

test('the study note names what waits in the study', () => {
  const table = [
    [{ spellPicks: 0, statPoints: 0 }, {}, ''],
    [{ spellPicks: 1, statPoints: 0 }, {}, '1 spell list pick to spend.'],
    [{ spellPicks: 2, statPoints: 5 }, {}, '2 spell list picks to spend. You have 5 stat points to spend.'],
    [{ spellPicks: 0, statPoints: 1 }, { newSpells: true }, 'New spells available - visit the study. You have 1 stat point to spend.'],
    [{}, { newSpells: true, known: 9 }, 'New spells available - 9 known now.'],
  ];
  for (const [character, spells, text] of table) assert.equal(studyNoteText(character, spells), text);
});

test('tavern chat: commands and at signs go as typed, the guild channel adds /g, empty sends nothing', () => {
  const table = [
    ['hello', 'all', 'hello'],
    ['hello', 'guild', '/g hello'],
    ['/dm Ayla hi', 'guild', '/dm Ayla hi'],
    ['@Ayla hi', 'guild', '@Ayla hi'],
    ['   ', 'all', null],
    ['', 'guild', null],
  ];
  for (const [typed, channel, sent] of table) assert.equal(chatToSend(typed, channel), sent, `${JSON.stringify(typed)} on ${channel}`);
});
