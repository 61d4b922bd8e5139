// The page's sound: the audio waits for the first touch, as browsers ask, then the game's taps
// are heard through Web Audio; no sound file is ever fetched, since the game makes every effect
// itself. Run from run.mjs, whose page helpers it is handed.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

const SOUND_FILE = /\.(wav|mp3|ogg|oga|opus|m4a|aac|flac|weba)(\?|$)/i;

export function soundTests({ browser, phone, open, run, passed, tapPath, toTitle }) {
  describe('sound', () => {
    test('the first touch unlocks the audio, then taps are heard, and no sound file is asked for', async () => {
      const context = await browser().newContext(phone);
      const { page, errors, requests } = await open(context);
      const audio = () => page.evaluate(() => window.game.audio());
      passed(await run(page, toTitle));
      assert.equal((await audio()).state, 'none', 'no audio before a touch');
      await tapPath(page, 'play_btn');
      await page.waitForFunction(() => window.game.audio().state === 'running', null, { timeout: 5000 });
      passed(await run(page, 'expect-label instrcutionpage'));
      const before = (await audio()).played;
      await tapPath(page, 'next_btns');
      passed(await run(page, 'expect-label main'));
      assert.ok((await audio()).played > before, 'the button\'s tap is played');
      // Hidden, the page stops what plays and the game plays nothing.
      await page.evaluate(() => window.game.hide());
      assert.equal((await audio()).playing, 0);
      const hidden = (await audio()).played;
      passed(await run(page, 'tap stone1\nwait 1400\nexpect stone1Num 1'));
      assert.equal((await audio()).played, hidden, 'nothing plays in the background');
      assert.deepEqual(requests.filter((u) => SOUND_FILE.test(u) || /sound/i.test(new URL(u).pathname)), []);
      assert.deepEqual(errors, []);
      await context.close();
    });
  });
}
